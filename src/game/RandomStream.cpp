#include "game/RandomStream.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

struct NewGameSeeds {
    std::optional<std::uint32_t> base;
    std::uint32_t created = 0;
};

NewGameSeeds& newGameSeeds() {
    static NewGameSeeds seeds;
    return seeds;
}

}  // namespace

RandomStream RandomStream::fromSource(std::function<std::uint32_t()> source) {
    RandomStream stream(0);
    stream.source_ = std::move(source);
    return stream;
}

RandomStream RandomStream::fromSystem() {
    return RandomStream(std::random_device()());
}

void RandomStream::seedNewGames(std::uint32_t seed) {
    newGameSeeds() = NewGameSeeds{seed, 0};
}

void RandomStream::useSystemSeeds() {
    newGameSeeds() = NewGameSeeds{};
}

RandomStream RandomStream::forNewGame() {
    NewGameSeeds& seeds = newGameSeeds();
    if (!seeds.base) {
        return fromSystem();
    }
    return RandomStream(*seeds.base + seeds.created++);
}

RandomStream::result_type RandomStream::operator()() {
    return source_ ? source_() : static_cast<result_type>(generator_());
}

float RandomStream::rand(float a, float b) {
    return floatFromDraw(a, b, (*this)());
}

float RandomStream::floatFromDraw(float a, float b, std::uint32_t draw) {
    // The top 24 bits scaled by 2^-24 are exact in single precision and stay below 1; scaling
    // all 32 bits by 2^-32 would round the largest draws up to 1.0 and give b.
    const float unit = static_cast<float>(draw >> 8) * 0x1p-24f;
    float value = a + (b - a) * unit;
    if (a < b && value >= b) {
        value = std::nextafter(b, a);
    }
    return value;
}

int RandomStream::randInt(int a, int b) {
    return intFromDraws(a, b, [this] { return (*this)(); });
}

// Lemire's multiply-and-reject ("Fast Random Integer Generation in an Interval", 2019), as
// libstdc++ does it for 32-bit draws, so that the desktop's seeds and recordings keep their games.
int RandomStream::intFromDraws(int a, int b, const std::function<std::uint32_t()>& draw) {
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
    if (span == std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + draw());
    }
    const std::uint32_t count = span + 1;
    std::uint64_t product = std::uint64_t{draw()} * count;
    auto low = static_cast<std::uint32_t>(product);
    if (low < count) {
        // Draws below this share of the 2^32 values would favour the smallest results.
        const std::uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = std::uint64_t{draw()} * count;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::uint32_t>(a) +
                            static_cast<std::uint32_t>(product >> 32));
}
