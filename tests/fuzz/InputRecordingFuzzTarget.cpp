// Any text handed to --replay: the reader must never fail on it other than by saying why, and
// a recording it accepts must read back the same after it is written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/input/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto recording = engine::InputRecording::read(in, error);
    if (!recording) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    std::ostringstream written;
    recording->write(written);
    std::istringstream again(written.str());
    const auto reread = engine::InputRecording::read(again, error);
    if (!reread || reread->header != recording->header || reread->events != recording->events ||
        reread->endFrame != recording->endFrame) {
        std::abort();
    }
    return 0;
}
