#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by `Ref::autorelease()` and releases them all when drained.
// The frame loop drains it once per frame, after drawing; an object that nobody retained by then
// is deleted. Objects released during a drain may autorelease others; those go in the same drain.
class AutoreleasePool {
  public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    void drain();
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine
