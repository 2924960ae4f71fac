#include "engine/input/TouchListener.h"

#include <algorithm>

namespace engine {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

bool TouchListener::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

void TouchListener::claim(int touchId) {
    if (!hasClaimed(touchId)) {
        claimed_.push_back(touchId);
    }
}

void TouchListener::unclaim(int touchId) {
    std::erase(claimed_, touchId);
}

}  // namespace engine
