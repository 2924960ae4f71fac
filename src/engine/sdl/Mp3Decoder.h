#pragma once

#include <memory>
#include <string>

#include "engine/audio/MusicDecoder.h"

namespace engine {

// An MP3 file decoded by libmpg123 into signed 16-bit samples at the rate and channel count
// asked for (the sound device's), so that nothing converts them again on the way out. The
// library is opened on first use, as SDL_mixer is (QUORVEL_MPG123_LIBRARY names its file).
class Mp3Decoder : public MusicDecoder {
  public:
    // nullptr when the library cannot be opened (or the build has none, as in the browser) or
    // the file cannot be decoded in that format.
    static std::unique_ptr<Mp3Decoder> open(const std::string& path, int rate, int channels);
    ~Mp3Decoder() override;

    std::size_t read(std::uint8_t* out, std::size_t bytes) override;
    bool rewind() override;

  private:
    explicit Mp3Decoder(void* handle) : handle_(handle) {}

    void* handle_;
};

}  // namespace engine
