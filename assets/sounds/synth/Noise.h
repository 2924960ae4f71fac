#pragma once

#include <cstdint>

namespace synth {

// White noise from a small xorshift generator. Seeded explicitly, so every build renders
// exactly the same sounds.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    // Uniform in [-1, 1).
    float next();

  private:
    std::uint32_t state_;
};

}  // namespace synth
