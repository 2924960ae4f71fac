#include "app/Utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "app/FreshMersenneTwister.h"
#include "game/BoardIndex.h"
#include "game/RandomStream.h"
#include "game/TextPieces.h"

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

float Utils::rand(float a, float b) {
    ActiveGenerator generator;
    return RandomStream::floatFromDraw(a, b, generator());
}

int Utils::randInt(int a, int b) {
    ActiveGenerator generator;
    std::uniform_int_distribution<int> distribution(a, b);
    return distribution(generator);
}

std::uint32_t Utils::drawSeed() {
    ActiveGenerator generator;
    return generator();
}

void Utils::seedRandom(std::uint32_t seed) {
    RandomSource& source = randomSource();
    source.custom = nullptr;
    source.seeded.emplace(seed);
}

void Utils::setRandomSource(std::function<std::uint32_t()> source) {
    randomSource().custom = std::move(source);
}

void Utils::useSystemRandom() {
    RandomSource& source = randomSource();
    source.custom = nullptr;
    source.seeded.reset();
}

int Utils::convertMatrixIndexToVectorIndex(Point position, Point size) {
    return BoardIndex::indexOf(position, size);
}

Point Utils::convertVectorIndexToMatrixIndex(int index, Point size) {
    return BoardIndex::pointOf(index, size);
}

bool Utils::isValidVectorIndex(int index, int count) {
    return BoardIndex::isValid(index, count);
}

Point Utils::getIndexCoordinateOfPointOnRect(Point point, engine::Rect rect, float step) {
    float row = std::floor((rect.origin.y + rect.size.height - point.y) / step);
    float column = std::floor((point.x - rect.origin.x) / step);
    return Point(row, column);
}

std::vector<std::string> Utils::split(const std::string& text, char delimiter,
                                      std::vector<std::string>& items) {
    return TextPieces::split(text, delimiter, items);
}

std::vector<std::string> Utils::split(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    return split(text, delimiter, items);
}

Point Utils::linearEquation(Point p1, Point p2) {
    float slope = (p2.y - p1.y) / (p2.x - p1.x);
    return Point(slope, p1.y - p1.x * slope);
}

Point Utils::vectorDirection(Point from, Point to) {
    return to - from;
}

float Utils::getAngleBetweenVectors(Point a, Point b) {
    auto normalised = [](Point v) {
        float length = std::sqrt(v.x * v.x + v.y * v.y);
        return length < 1e-6f ? v : v / length;
    };
    Point na = normalised(a);
    Point nb = normalised(b);
    float angle = std::atan2(na.x * nb.y - na.y * nb.x, na.x * nb.x + na.y * nb.y);
    if (std::fabs(angle) < std::numeric_limits<float>::epsilon()) {
        return 0.0f;
    }
    return angle * 57.29578f;
}
