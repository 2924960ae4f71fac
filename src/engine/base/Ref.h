#pragma once

namespace engine {

// Intrusive reference count shared by every node, action and controller.
// A new object starts with one reference, owned by whoever created it. `autorelease()` hands
// that reference to the autorelease pool, which gives it up when the frame ends; an owner that
// keeps the object retains it (or holds it in a RefPtr). The object is deleted when the last
// reference is released.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    unsigned referenceCount_ = 1;
};

}  // namespace engine
