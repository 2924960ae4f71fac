#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

// The standard 32-bit Mersenne Twister (std::mt19937, same seeding, same outputs), built for
// generators that live for one or two draws: a new std::mt19937 fills and twists all 624 words
// of state before its first output, while output k needs only words k, k + 1 and k + 397. This
// one computes the seeded words as far as the draws need them, and hands over to a full
// std::mt19937 should a generator ever be asked for more than the first 227 outputs.
class FreshMersenneTwister {
  public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    explicit FreshMersenneTwister(result_type seed) : seed_(seed) { state_[0] = seed; }

    result_type operator()() {
        if (next_ >= kLazyOutputs) {
            return fullGenerator();
        }
        std::size_t k = next_++;
        seedUpTo(k + kShift);
        result_type y = (state_[k] & kUpperMask) | (state_[k + 1] & kLowerMask);
        result_type word = state_[k + kShift] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
        return temper(word);
    }

  private:
    static constexpr std::size_t kWords = 624;
    static constexpr std::size_t kShift = 397;
    static constexpr std::size_t kLazyOutputs = kWords - kShift;
    static constexpr result_type kMatrix = 0x9908b0dfu;
    static constexpr result_type kUpperMask = 0x80000000u;
    static constexpr result_type kLowerMask = 0x7fffffffu;

    void seedUpTo(std::size_t last) {
        for (; seeded_ <= last; ++seeded_) {
            result_type previous = state_[seeded_ - 1];
            state_[seeded_] =
                1812433253u * (previous ^ (previous >> 30)) + static_cast<result_type>(seeded_);
        }
    }

    static result_type temper(result_type y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    result_type fullGenerator() {
        if (!full_) {
            full_.emplace(seed_);
            full_->discard(kLazyOutputs);
        }
        return static_cast<result_type>((*full_)());
    }

    result_type seed_;
    std::array<result_type, kWords> state_{};
    std::size_t seeded_ = 1;
    std::size_t next_ = 0;
    std::optional<std::mt19937> full_;
};
