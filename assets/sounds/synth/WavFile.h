#pragma once

#include <optional>
#include <string>

#include "synth/Buffer.h"

namespace synth {

// Reads and writes canonical 16-bit PCM WAV files (RIFF, one "fmt " and one "data" chunk),
// the hand-over format between the synthesiser and the MP3 encoder. Writing clamps every
// sample to [-1, 1] and rounds it to the nearest 16-bit step; reading accepts only 16-bit PCM
// at the synthesiser's rate and answers nothing for anything else or a damaged file.
class WavFile {
  public:
    static bool write(const std::string& path, const Buffer& buffer);
    static std::optional<Buffer> read(const std::string& path);
};

}  // namespace synth
