/*
 * Xorshift steps whose top 24 bits, exact in a float, become the sample.
 */
#include "synth/Noise.h"

namespace synth {

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

}  // namespace synth
