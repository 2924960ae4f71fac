/*
 * Converts between float samples and little-endian 16-bit PCM in a RIFF container. Writing builds
 * the whole file in memory, header first, and hands it to the stream in one call. Reading loads
 * the whole file, checks the outer tags and walks the chunks until it meets a data chunk preceded
 * by a valid format. The number helpers work by shifts, so the byte order of the machine does not
 * matter.
 */
#include "synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace synth {

namespace {

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Does not check bounds: the caller must know that four bytes from `at` on exist. getU16 likewise
// needs two.
std::uint32_t getU32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
           static_cast<std::uint32_t>(in[at + 2]) << 16 |
           static_cast<std::uint32_t>(in[at + 3]) << 24;
}

std::uint16_t getU16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

bool hasTag(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
    return at + 4 <= in.size() && std::memcmp(in.data() + at, tag, 4) == 0;
}

// Clamping comes before the conversion so that the value fits 16 bits. Scaling by 32767 on both
// sides maps -1 to -32767, so -32768 is never written; 0.5 becomes 16383.5 and rounds to 16384.
std::int16_t toPcm(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Starts out invalid, so a data chunk that comes before any format chunk is passed over.
struct Format {
    int channels = 0;
    bool valid = false;
};

Format parseFormat(const std::vector<std::uint8_t>& in, std::size_t at, std::uint32_t size) {
    // The fields read below reach up to byte 16 of the chunk; a shorter one yields an invalid
    // format.
    if (size < 16) {
        return {};
    }
    const bool pcm = getU16(in, at) == 1;
    const int channels = getU16(in, at + 2);
    const bool rate = getU32(in, at + 4) == static_cast<std::uint32_t>(Buffer::kSampleRate);
    const bool bits = getU16(in, at + 14) == 16;
    return {channels, pcm && rate && bits && (channels == 1 || channels == 2)};
}

}  // namespace

bool WavFile::write(const std::string& path, const Buffer& buffer) {
    const auto channels = static_cast<std::uint16_t>(buffer.channels());
    const auto dataBytes = static_cast<std::uint32_t>(buffer.samples().size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 200
    // samples the data takes 400 bytes and this field holds 436.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, channels);
    putU32(out, Buffer::kSampleRate);
    putU32(out, Buffer::kSampleRate * channels * 2u);
    putU16(out, static_cast<std::uint16_t>(channels * 2));
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (float s : buffer.samples()) {
        putU16(out, static_cast<std::uint16_t>(toPcm(s)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that could not be opened leaves the stream in a failed state, so that case answers
    // false too.
    return static_cast<bool>(file);
}

std::optional<Buffer> WavFile::read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> in((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and fails here, since hasTag checks the length
    // before comparing.
    if (!hasTag(in, 0, "RIFF") || !hasTag(in, 8, "WAVE")) {
        return std::nullopt;
    }
    Format format;
    for (std::size_t at = 12; at + 8 <= in.size();) {
        const std::uint32_t size = getU32(in, at + 4);
        const std::size_t body = at + 8;
        // Compares with the bytes left instead of adding `size` to `body`, which could overflow;
        // the loop condition ensures that `body` is not past the end.
        if (size > in.size() - body) {
            return std::nullopt;
        }
        if (hasTag(in, at, "fmt ")) {
            format = parseFormat(in, body, size);
        } else if (hasTag(in, at, "data") && format.valid) {
            // Whole frames only: a stereo frame takes 4 bytes, so 10 bytes give 2 frames. A valid
            // format has one or two channels, so the divisor is not zero.
            const std::size_t frames = size / (2u * static_cast<std::size_t>(format.channels));
            Buffer buffer(format.channels, frames);
            for (std::size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < format.channels; ++c) {
                    const std::size_t i =
                        body + 2 * (f * static_cast<std::size_t>(format.channels) +
                                    static_cast<std::size_t>(c));
                    // The cast to a signed type brings back negative values before scaling.
                    buffer.at(f, c) = static_cast<std::int16_t>(getU16(in, i)) / 32767.0f;
                }
            }
            return buffer;
        }
        // RIFF chunks start on even offsets: a body of 5 bytes is followed by one padding byte
        // that its size does not count.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

}  // namespace synth
