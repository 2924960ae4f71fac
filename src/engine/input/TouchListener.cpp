/*
 * Creates touch listeners and hands them out already autoreleased.
 */
#include "engine/input/TouchListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine
