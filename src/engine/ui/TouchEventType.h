#pragma once

namespace engine {

// The phases a widget reports to its touch callback.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

}  // namespace engine
