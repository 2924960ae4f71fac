#pragma once

#include <string>

namespace engine {

// A named event with a pointer to data that the sender owns and keeps alive only during the
// dispatch (listeners copy what they need).
struct CustomEvent {
    std::string name;
    void* data = nullptr;
};

}  // namespace engine
