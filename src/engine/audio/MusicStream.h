#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/MusicDecoder.h"

namespace engine {

// Music decoded ahead into a buffer of `aheadBytes` (a second of it, say) and copied out as the
// sound device asks for it. The device asks for a few dozen milliseconds at a time; decoding
// that little in each of its callbacks starts the decoder cold every time, which costs more
// than the decoding itself. The whole song is never held decoded.
//
// Not thread-safe: the owner serialises the device's callbacks with the other calls.
class MusicStream {
  public:
    MusicStream(std::unique_ptr<MusicDecoder> decoder, std::size_t aheadBytes);

    // From the first sample; a looping song starts again after its last one, without a gap.
    void play(bool loop);
    void stop();
    void setPaused(bool paused);
    // Started and neither stopped nor ended; a paused song is still playing.
    bool playing() const { return playing_; }
    bool paused() const { return paused_; }

    // Writes the next `bytes` of the song over `out` while it plays and is not paused, and
    // answers how many it wrote: fewer where a song that does not loop ends, and then the rest
    // of `out` is left as it was.
    std::size_t fill(std::uint8_t* out, std::size_t bytes);

  private:
    bool decodeAhead();

    std::unique_ptr<MusicDecoder> decoder_;
    std::vector<std::uint8_t> ahead_;
    std::size_t aheadEnd_ = 0;
    std::size_t aheadTaken_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool loop_ = false;
};

}  // namespace engine
