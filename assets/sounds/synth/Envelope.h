#pragma once

namespace synth {

// The loudness contour of one note: a rise over `attack`, a fall over `decay` to the
// `sustain` level, held until the note is released at `held` seconds, then a fall to exact
// silence over `release`. The rise is a half cosine (no corner, so no click); the decay and
// release fall exponentially but reach zero at their ends. A zero attack is treated as 2 ms.
struct Envelope {
    double attack = 0.002;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.05;

    // Level (0 to 1) at `t` seconds after the note began, for a note released at `held`.
    float level(double t, double held) const;
    // Where the note is silent for good.
    double end(double held) const { return held + release; }
};

}  // namespace synth
