// Any atlas text: the reader must never crash, and every frame it accepts has a real size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/AtlasFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto atlas = engine::AtlasFile::parse(text);
    if (!atlas) {
        return 0;
    }
    for (const auto& frame : atlas->frames) {
        if (!(frame.rect.size.width >= 0.0f) || !(frame.rect.size.height >= 0.0f)) {
            std::abort();
        }
    }
    return 0;
}
