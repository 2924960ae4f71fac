#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// A song decoded piece by piece into samples of the device's format.
class MusicDecoder {
  public:
    virtual ~MusicDecoder() = default;
    // Up to `bytes` of samples into `out`, whole frames; 0 once the song has ended (or cannot be
    // decoded further).
    virtual std::size_t read(std::uint8_t* out, std::size_t bytes) = 0;
    // Back to the first sample; false when that cannot be done.
    virtual bool rewind() = 0;
};

}  // namespace engine
