#pragma once

#include "synth/Buffer.h"

namespace synth {

// Level measurement and the last stage of every sound: scaling to a loudness target while
// keeping the peak below a ceiling, and shaping the edges of one-shot sounds so that they start
// and end at exact silence (no click when the mixer starts or cuts them).
class Loudness {
  public:
    static double toDb(double amplitude);
    static double fromDb(double decibels);

    static float peak(const Buffer& buffer);
    static float rms(const Buffer& buffer);
    // RMS of the loudest window of `windowSeconds` (windows overlap by half): what the ear
    // judges a short effect by, where a whole-file RMS would count the fading tail too.
    static float shortTermRms(const Buffer& buffer, double windowSeconds = 0.05);

    // Scales the buffer so that its short-term level reaches `targetDb`, unless that would
    // take the peak over `ceilingDb`; then the peak sits at the ceiling. Answers the gain.
    static float normalise(Buffer& buffer, double targetDb, double ceilingDb);
    // The same, measured by whole-buffer RMS (for music, which has no single loud moment).
    static float normaliseRms(Buffer& buffer, double targetDb, double ceilingDb);

    // Half-cosine fade in over the first `fadeIn` seconds and out over the last `fadeOut`.
    static void fadeEdges(Buffer& buffer, double fadeIn, double fadeOut);
    // Cuts trailing frames quieter than `thresholdDb` (a fade-out is then applied by the caller).
    static void trimTail(Buffer& buffer, double thresholdDb);
};

}  // namespace synth
