#pragma once

namespace synth {

// A second-order (biquad) filter in the transposed direct form. The coefficients follow the
// usual analogue prototypes mapped with the bilinear transform; `set` may be called between
// samples for sweeps, and the state carries over, so a sweep stays smooth.
class Filter {
  public:
    enum class Kind { LowPass, HighPass, BandPass };

    Filter(Kind kind, double cutoff, double q = 0.707);

    void set(double cutoff, double q);
    float process(float input);

  private:
    Kind kind_;
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace synth
