/*
 * An object deletes itself when its last reference goes, either directly in `release` or when the
 * pool drains.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

void Ref::release() {
    assert(referenceCount_ > 0 && "released more often than retained");
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

}  // namespace engine
