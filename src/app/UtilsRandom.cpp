#include "app/UtilsRandom.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "app/FreshMersenneTwister.h"
#include "game/RandomStream.h"

namespace {

// Where the 32-bit draws come from. Empty: a fresh generator per draw, seeded by the system.
struct RandomSource {
    std::optional<std::mt19937> seeded;
    std::function<std::uint32_t()> custom;
};

RandomSource& randomSource() {
    static RandomSource source;
    return source;
}

// One 32-bit value from the system's random device. The device is opened once and kept open:
// opening it anew for every draw would cost more than the rest of a move together.
std::uint32_t systemRandomValue() {
    static int device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    std::uint32_t value = 0;
    if (device >= 0 && read(device, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        return value;
    }
    return std::random_device()();
}

// A uniform random bit generator over whichever source is active, so that the standard
// distributions can draw from it.
struct ActiveGenerator {
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    result_type operator()() {
        RandomSource& source = randomSource();
        if (source.custom) {
            return source.custom();
        }
        if (source.seeded) {
            return static_cast<result_type>((*source.seeded)());
        }
        if (!fresh) {
            fresh.emplace(systemRandomValue());
        }
        return (*fresh)();
    }

    // A new MT19937 per call, seeded from the system; most calls draw from it once.
    std::optional<FreshMersenneTwister> fresh;
};

}  // namespace

namespace Utils {

float rand(float a, float b) {
    ActiveGenerator generator;
    return RandomStream::floatFromDraw(a, b, generator());
}

int randInt(int a, int b) {
    ActiveGenerator generator;
    return RandomStream::intFromDraws(a, b, [&generator] { return generator(); });
}

std::uint32_t drawSeed() {
    ActiveGenerator generator;
    return generator();
}

void seedRandom(std::uint32_t seed) {
    RandomSource& source = randomSource();
    source.custom = nullptr;
    source.seeded.emplace(seed);
}

void setRandomSource(std::function<std::uint32_t()> source) {
    randomSource().custom = std::move(source);
}

void useSystemRandom() {
    RandomSource& source = randomSource();
    source.custom = nullptr;
    source.seeded.reset();
}

}  // namespace Utils
