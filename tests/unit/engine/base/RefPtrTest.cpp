/*
 * Checks that RefPtr keeps the reference count of a Ref right through copies, moves, assignments
 * and resets. A new object starts with one reference belonging to its creator, so each test
 * releases that one after a holder has taken its own. From there the count equals the number of
 * holders, and Counted reports the deletion through an int in the test.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
namespace {

// Counts its deletions, so a test sees an object go exactly when its last reference does.
class Counted : public Ref {
  public:
    // The counter is the test's, as it has to be read after the object is gone; declared ahead of
    // the holders, it outlives them.
    explicit Counted(int& deleted) : deleted_(deleted) {}
    ~Counted() override { ++deleted_; }

  private:
    int& deleted_;
};

class Derived : public Counted {
  public:
    using Counted::Counted;
};

TEST(RefPtrTest, CopiesRetainMovesHandOverAndTheLastHolderDeletes) {
    int deleted = 0;
    auto* object = new Counted(deleted);
    {
        RefPtr<Counted> first(object);
        object->release();  // the creator's reference; the holder keeps the object
        EXPECT_EQ(object->referenceCount(), 1u);

        RefPtr<Counted> copy(first);
        EXPECT_EQ(object->referenceCount(), 2u);
        RefPtr<Counted> moved(std::move(copy));
        EXPECT_EQ(object->referenceCount(), 2u);
        // A moved-from holder is empty by its contract, and that is what is checked here.
        EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move)

        RefPtr<Counted> assigned;
        // Held by first, moved and now assigned, which makes 3.
        assigned = first;
        EXPECT_EQ(object->referenceCount(), 3u);
        // The reference assigned had is dropped and moved's is taken over, so 3 becomes 2, held by
        // first and assigned.
        assigned = std::move(moved);
        EXPECT_EQ(object->referenceCount(), 2u) << "the moved-from reference is handed over";
        EXPECT_FALSE(moved);  // NOLINT(bugprone-use-after-move): the contract checked
    }
    EXPECT_EQ(deleted, 1);
}

TEST(RefPtrTest, AssigningAHolderToItselfKeepsItsObject) {
    int deleted = 0;
    RefPtr<Counted> holder(new Counted(deleted));
    holder->release();
    Counted* object = holder.get();

    // Through the alias both sides of the assignment are the same holder.
    RefPtr<Counted>& alias = holder;
    // With a count of 1, releasing the old object before retaining the new one would delete it
    // here.
    holder = alias;
    EXPECT_EQ(holder.get(), object);
    EXPECT_EQ(object->referenceCount(), 1u);
    // A move that emptied its source afterwards would lose the object, as source and target are
    // one.
    holder = std::move(alias);
    EXPECT_EQ(holder.get(), object);
    EXPECT_EQ(object->referenceCount(), 1u);
    // Assigning the raw pointer it already holds carries the same risk as the copy above.
    holder = holder.get();
    EXPECT_EQ(holder.get(), object);
    EXPECT_EQ(object->referenceCount(), 1u);
    EXPECT_EQ(deleted, 0);

    holder.reset();
    EXPECT_FALSE(holder);
    EXPECT_EQ(deleted, 1);
}

TEST(RefPtrTest, ReassigningReleasesTheFormerObjectAndConvertsFromDerived) {
    int deleted = 0;
    RefPtr<Derived> derived(new Derived(deleted));
    derived->release();
    RefPtr<Counted> base(new Counted(deleted));
    base->release();

    // Base's own object had a count of 1 and is deleted; the Derived one is now shared, at 2.
    base = derived;
    EXPECT_EQ(deleted, 1) << "the former object had no other holder";
    EXPECT_EQ(base.get(), derived.get());
    EXPECT_EQ(derived->referenceCount(), 2u);
    // Assigning null gives up base's share, and derived still keeps the object alive.
    base = nullptr;
    EXPECT_EQ(derived->referenceCount(), 1u);
    EXPECT_EQ(deleted, 1);
}

}  // namespace
}  // namespace engine
