/*
 * Synthesises the game's sound effects as mono buffers, layering instrument sounds at fixed times.
 * One-shots start from an empty buffer that add() lengthens as sounds go in, then pass through
 * finish() for trimming, edge fades and level. The two loops place their rhythm on a Timeline, mix
 * in continuous beds that repeat exactly once per loop, and pass through finishLoop(), which wraps
 * ringing tails to the start.
 */
#include "synth/Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "synth/Filter.h"
#include "synth/Instruments.h"
#include "synth/Loudness.h"
#include "synth/Noise.h"
#include "synth/Notation.h"
#include "synth/Oscillator.h"
#include "synth/Timeline.h"

namespace synth {

namespace {

// All levels are in decibels, less negative being louder: interface sounds aim 2 dB below events
// and 3 dB below fanfares. The one ceiling is handed to both normalising calls.
constexpr double kCeilingDb = -1.0;
constexpr double kInterfaceDb = -17.0;
constexpr double kEventDb = -15.0;
constexpr double kFanfareDb = -14.0;
// The gear loop can run for minutes while a long chain waits, so it stays in the background.
constexpr double kGearLoopRmsDb = -24.0;
constexpr double kBuildingLoopRmsDb = -21.0;

// Uses the first parsed note alone, so the text must contain at least one.
double hz(const char* pitch) {
    return Notation::frequency(Notation::line(pitch)[0].pitch);
}

std::vector<double> chord(std::initializer_list<const char*> pitches) {
    std::vector<double> result;
    for (const char* p : pitches) {
        result.push_back(hz(p));
    }
    return result;
}

void add(Buffer& out, double seconds, const Buffer& sound, float gain) {
    out.mix(sound, Buffer::framesFor(seconds), gain);
}

// The order matters: trimming first puts the closing fade on the real end of the sound, and
// normalising last sets the level of what is actually kept.
Buffer finish(Buffer out, double targetDb) {
    Loudness::trimTail(out, -60.0);
    Loudness::fadeEdges(out, 0.0005, 0.01);
    Loudness::normalise(out, targetDb, kCeilingDb);
    return out;
}

// Folding comes first so the level is measured with the wrapped tails included. There is no
// trimming or edge fade as in finish(): the one would change the loop's length, the other would
// leave a dip at the seam.
Buffer finishLoop(Buffer out, std::size_t loopFrames, double rmsDb) {
    out.foldTail(loopFrames);
    Loudness::normaliseRms(out, rmsDb, kCeilingDb);
    return out;
}

// Renders a periodic bed for exactly one loop: the generator runs for two loops and the
// second is kept, by when every filter has settled, so the end flows into the start.
// The generator must itself repeat after `loopFrames` (whole cycles per loop).
Buffer steadyLoop(std::size_t loopFrames, const std::function<float(double)>& generator) {
    Buffer out(1, loopFrames);
    // Time runs on through both passes and the generator is called once per frame in order,
    // because the callers' filters and oscillator carry state from one call to the next.
    // Restarting it for the second pass would bring the settling back.
    for (std::size_t f = 0; f < 2 * loopFrames; ++f) {
        const float v = generator(static_cast<double>(f) / Buffer::kSampleRate);
        if (f >= loopFrames) {
            out.at(f - loopFrames, 0) = v;
        }
    }
    return out;
}

// High bell grains scattered over [start, start + spread), on a pentatonic scale from `root`.
void sparkle(Buffer& out, std::uint32_t seed, const char* root, double start, double spread,
             int count, float gain) {
    // Offsets from the root pitch: five notes, then the same five 12 higher.
    static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    Noise random(seed);
    const int base = Notation::line(root)[0].pitch;
    for (int i = 0; i < count; ++i) {
        // Grains are evenly spaced with a slight random shift. With start 0.22, spread 0.3 and
        // count 6 they fall about 0.05 s apart, the last near 0.47 s. Each grain draws its time
        // before its pitch, so swapping the two draws changes the result for a given seed.
        const double when = start + spread * i / count + 0.01 * random.next();
        // Maps a random value in [-1, 1] to 0..9; the factor 9.99 instead of 10 keeps the top
        // value inside the ten-entry table.
        const int step = static_cast<int>((random.next() * 0.5f + 0.5f) * 9.99f);
        const double f = Notation::frequency(base + kScale[step]);
        // A shift can put a grain before zero, hence the clamp. Gain falls towards half: the last
        // of six grains gets about 0.58 of it.
        add(out, std::max(0.0, when), Instruments::bell(f, 0.05), gain * (1.0f - 0.5f * i / count));
    }
}

}  // namespace

Buffer Effects::buttonTap() {
    Buffer out(1, 0);
    add(out, 0.0, Instruments::glide(1300.0, 760.0, 0.05, 0.2), 1.0f);
    add(out, 0.0, Instruments::tick(11, 2600.0, 0.015), 0.3f);
    return finish(std::move(out), kInterfaceDb);
}

Buffer Effects::cancel() {
    Buffer out(1, 0);
    add(out, 0.0, Instruments::glide(880.0, 700.0, 0.07, 0.4), 1.0f);
    add(out, 0.07, Instruments::glide(620.0, 430.0, 0.1, 0.4), 0.9f);
    return finish(std::move(out), kInterfaceDb);
}

// The marimba note enters 5 ms after the low glide and the tick, adding a little pitch to the
// thud.
Buffer Effects::shapePlaced() {
    Buffer out(1, 0);
    add(out, 0.0, Instruments::glide(240.0, 105.0, 0.14, 0.1), 1.0f);
    add(out, 0.0, Instruments::tick(23, 1800.0, 0.03), 0.55f);
    add(out, 0.005, Instruments::marimba(hz("C5:1"), 0.06), 0.25f);
    return finish(std::move(out), kEventDb);
}

Buffer Effects::blocksMerging() {
    Buffer out(1, 0);
    add(out, 0.0, Instruments::whoosh(31, 500.0, 5000.0, 0.24), 0.7f);
    add(out, 0.0, Instruments::glide(330.0, 990.0, 0.22, 0.3), 0.3f);
    add(out, 0.2, Instruments::marimba(hz("C6:1"), 0.05), 0.35f);
    return finish(std::move(out), kEventDb);
}

Buffer Effects::superBlockAppear() {
    Buffer out(1, 0);
    const char* notes[] = {"C6:1", "E6:1", "G6:1", "C7:1"};
    // The four bells start at 0, 0.06, 0.12 and 0.18 s, so the sparkle at 0.22 s follows the last
    // of them.
    for (int i = 0; i < 4; ++i) {
        add(out, 0.06 * i, Instruments::bell(hz(notes[i]), 0.15), 0.45f);
    }
    add(out, 0.0, Instruments::glide(523.0, 1046.0, 0.12, 0.2), 0.2f);
    sparkle(out, 41, "C6:1", 0.22, 0.3, 6, 0.14f);
    return finish(std::move(out), kEventDb);
}

Buffer Effects::blocksRotating() {
    const double loopSeconds = 1.6;
    const std::size_t loopFrames = Buffer::framesFor(loopSeconds);
    Timeline teeth(1, 150.0, 4, 1);  // 0.4 s beats: four beats make the loop
    // Sixteen ticks a quarter beat (0.1 s) apart fill the 1.6 s loop; every fourth is lower,
    // louder and doubled by a clank.
    for (int i = 0; i < 16; ++i) {
        const bool accent = i % 4 == 0;
        teeth.place(i * 0.25, Instruments::tick(100 + i, accent ? 2200.0 : 2700.0, 0.025),
                    accent ? 0.5f : 0.3f);
        if (accent) {
            teeth.place(i * 0.25, Instruments::clank(300.0, 0.08), 0.12f);
        }
    }
    // Whatever rings past the last beat is kept here, for finishLoop() to fold onto the start.
    Buffer out = teeth.takeAll();
    // Hum of the turning shaft and a faint whine of meshing teeth, all in whole cycles per loop
    // (62.5 Hz is 100 cycles, 437.5 Hz is 700, the 10 Hz flutter 16).
    Filter soften(Filter::Kind::LowPass, 900.0);
    out.mix(steadyLoop(loopFrames,
                       [&](double t) {
                           const double hum = 0.6 * std::sin(2.0 * std::numbers::pi * 62.5 * t) +
                                              0.25 * std::sin(2.0 * std::numbers::pi * 125.0 * t);
                           // Swings between 0 and 1 ten times a second, so the whine swells once
                           // for each tooth tick. A new rate must still give whole cycles in 1.6
                           // s.
                           const double flutter =
                               0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 10.0 * t);
                           const double whine =
                               0.12 * flutter * std::sin(2.0 * std::numbers::pi * 437.5 * t);
                           return soften.process(static_cast<float>(hum * 0.15 + whine));
                       }),
            0);
    return finishLoop(std::move(out), loopFrames, kGearLoopRmsDb);
}

Buffer Effects::robotBuildingPopup() {
    Buffer out(1, 0);
    add(out, 0.0, Instruments::glide(400.0, 800.0, 0.12, 0.5), 0.12f);
    add(out, 0.0, Instruments::bell(hz("G5:1"), 0.1), 0.5f);
    add(out, 0.13, Instruments::bell(hz("C6:1"), 0.2), 0.55f);
    return finish(std::move(out), kEventDb);
}

Buffer Effects::robotBuilding() {
    const double loopSeconds = 1.2;
    const std::size_t loopFrames = Buffer::framesFor(loopSeconds);
    Timeline shop(1, 200.0, 4, 1);  // 0.3 s beats: a hammer blow on each
    const double blows[] = {520.0, 440.0, 520.0, 620.0};
    // Each 0.3 s beat has a blow with a kick under it, then lighter ticks 0.15 s and 0.225 s
    // later.
    for (int beat = 0; beat < 4; ++beat) {
        shop.place(beat, Instruments::clank(blows[beat], 0.28), 0.55f);
        shop.place(beat, Instruments::kick(0.08), 0.25f);
        shop.place(beat + 0.5, Instruments::tick(200 + beat, 3100.0, 0.02), 0.25f);
        shop.place(beat + 0.75, Instruments::tick(210 + beat, 2800.0, 0.02), 0.18f);
    }
    Buffer out = shop.takeAll();
    // A motor: 100 Hz is 120 cycles per loop, and its wobble (a sine of the loop's half
    // period) adds no net phase, so the motor also repeats exactly.
    Oscillator motor(Waveform::Saw);
    Filter body(Filter::Kind::LowPass, 700.0, 1.2);
    out.mix(steadyLoop(loopFrames,
                       [&](double t) {
                           // The pitch swings between 94 and 106 Hz, completing two swings per 1.2
                           // s loop, so its average stays 100 Hz and the phase ends where it
                           // began.
                           const double f =
                               100.0 + 6.0 * std::sin(2.0 * std::numbers::pi * t / 0.6);
                           return body.process(motor.next(f)) * 0.12f;
                       }),
            0);
    const double fade = 0.1;
    Buffer crackle = Instruments::sparks(300, loopSeconds + fade + 0.05);
    // Sets the length to exactly loop plus fade (52920 + 4410 frames), which crossfadeLoop()
    // requires, whatever length the sparks came back with.
    crackle.resize(loopFrames + Buffer::framesFor(fade));
    crackle.crossfadeLoop(loopFrames, Buffer::framesFor(fade));
    // The crackle is mixed in after its own seam is blended and cut to the loop; any excess would
    // be folded onto the start by finishLoop().
    out.mix(crackle, 0, 0.35f);
    return finishLoop(std::move(out), loopFrames, kBuildingLoopRmsDb);
}

Buffer Effects::smallRobotRelease() {
    Buffer out(1, 0);
    const char* notes[] = {"C6:1", "E6:1", "G6:1"};
    for (int i = 0; i < 3; ++i) {
        add(out, 0.07 * i, Instruments::lead(hz(notes[i]), 0.06, 0.0), 0.6f);
    }
    add(out, 0.24, Instruments::glide(600.0, 1200.0, 0.1, 0.6), 0.45f);
    add(out, 0.36, Instruments::bell(hz("C7:1"), 0.05), 0.3f);
    return finish(std::move(out), kEventDb);
}

Buffer Effects::mediumRobotRelease() {
    Buffer out(1, 0);
    const char* notes[] = {"G5:1", "C6:1", "E6:1"};
    for (int i = 0; i < 3; ++i) {
        add(out, 0.08 * i, Instruments::marimba(hz(notes[i]), 0.08), 0.5f);
        add(out, 0.08 * i, Instruments::lead(hz(notes[i]), 0.07, 0.0), 0.25f);
    }
    // The run of three notes ends at 0.16 s; chord, bass and kick share one start at 0.28 s so
    // that they land as a single hit. Move them together.
    add(out, 0.28, Instruments::brass(chord({"C5:1", "E5:1", "G5:1"}), 0.45), 0.8f);
    add(out, 0.28, Instruments::bass(hz("C3:1"), 0.45), 0.5f);
    add(out, 0.28, Instruments::kick(), 0.6f);
    add(out, 0.3, Instruments::bell(hz("G6:1"), 0.1), 0.2f);
    return finish(std::move(out), kFanfareDb);
}

Buffer Effects::bigRobotRelease() {
    Buffer out(1, 0);
    // Two short G major stabs at 0 and 0.16 s lead into the held C major chord at 0.34 s, a
    // dominant resolving to its tonic.
    const std::vector<double> lead = chord({"G4:1", "B4:1", "D5:1"});
    add(out, 0.0, Instruments::brass(lead, 0.1), 0.8f);
    add(out, 0.0, Instruments::kick(), 0.6f);
    add(out, 0.16, Instruments::brass(lead, 0.1), 0.8f);
    add(out, 0.16, Instruments::snare(51), 0.3f);
    add(out, 0.34, Instruments::brass(chord({"C5:1", "E5:1", "G5:1", "C6:1"}), 0.75), 1.0f);
    add(out, 0.34, Instruments::bass(hz("C2:1"), 0.75), 0.7f);
    add(out, 0.34, Instruments::kick(), 0.9f);
    add(out, 0.34, Instruments::crash(52, 1.2), 0.35f);
    add(out, 0.34, Instruments::clank(180.0, 0.4), 0.3f);
    sparkle(out, 53, "C6:1", 0.4, 0.5, 6, 0.1f);
    return finish(std::move(out), kFanfareDb);
}

Buffer Effects::torchBlockBonus() {
    Buffer out(1, 0);
    const char* notes[] = {"G5:1", "B5:1", "D6:1", "G6:1"};
    for (int i = 0; i < 4; ++i) {
        add(out, 0.07 * i, Instruments::bell(hz(notes[i]), 0.12), 0.45f);
    }
    add(out, 0.0, Instruments::whoosh(61, 400.0, 2400.0, 0.3), 0.2f);
    add(out, 0.28, Instruments::marimba(hz("G5:1"), 0.3), 0.25f);
    // The root matches the G major bells above, which keeps the random grains in their key.
    sparkle(out, 62, "G5:1", 0.3, 0.35, 7, 0.13f);
    return finish(std::move(out), kEventDb);
}

Buffer Effects::torchBlockRunOut() {
    Buffer out(1, 0);
    add(out, 0.0, Instruments::lead(hz("E4:1"), 0.1, 0.0), 0.7f);
    add(out, 0.0, Instruments::glide(160.0, 90.0, 0.1, 0.0), 0.4f);
    add(out, 0.13, Instruments::lead(hz("C4:1"), 0.18, 0.0), 0.7f);
    add(out, 0.13, Instruments::glide(140.0, 80.0, 0.12, 0.0), 0.4f);
    return finish(std::move(out), kInterfaceDb);
}

Buffer Effects::gameOver() {
    Buffer out(1, 0);
    const char* fall[] = {"G5:1", "E5:1", "C5:1", "F5:1", "D5:1", "B4:1"};
    // Notes come 0.18 s apart with a wider 0.24 s gap after the third, which splits the fall into
    // two groups of three. The final C major chord follows 0.2 s after the last note, B resolving
    // up to C. The array must keep one time per entry of `fall`.
    const double at[] = {0.0, 0.18, 0.36, 0.6, 0.78, 0.96};
    for (int i = 0; i < 6; ++i) {
        add(out, at[i], Instruments::marimba(hz(fall[i]), 0.16), 0.5f);
        add(out, at[i], Instruments::lead(hz(fall[i]), 0.14, 0.0), 0.18f);
    }
    add(out, 1.16, Instruments::marimba(hz("C5:1"), 0.6), 0.5f);
    add(out, 1.16, Instruments::brass(chord({"C4:1", "E4:1", "G4:1"}), 0.55), 0.6f);
    add(out, 1.16, Instruments::bass(hz("C2:1"), 0.55), 0.45f);
    add(out, 1.16, Instruments::glide(500.0, 70.0, 0.6, 0.3), 0.15f);
    return finish(std::move(out), kEventDb);
}

}  // namespace synth
