#include "game/RandomStream.h"

#include <cmath>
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
    std::uniform_int_distribution<int> distribution(a, b);
    return distribution(*this);
}
