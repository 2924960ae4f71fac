/*
 * Renders a tune by laying its parts one after another on a shared timeline, each starting at the
 * bar where the one before ended. For each part an arranger parses the chords once, then makes
 * separate passes for drums, bass, stabs, arpeggio and melody, turning text into instrument sounds
 * placed at absolute beats. The passes share only the chords and the timeline; the noise seed is
 * drawn by the drums alone. The finished mix is folded into a loop before its level is set,
 * because folding adds the tail onto the start and so changes the level.
 */
#include "synth/Song.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "synth/Instruments.h"
#include "synth/Loudness.h"
#include "synth/Notation.h"
#include "synth/Timeline.h"

namespace synth {

namespace {

// Sixteen steps of a quarter beat make the four beats of a bar. The literal 4s in stepBeat, melody
// and Tune::render rest on the same metre, so all of them have to change together.
constexpr int kStepsPerBar = 16;
constexpr double kBeatsPerStep = 0.25;
// Background music sits below the effects, both tunes at the same whole-loop RMS, with room
// under full scale for the encoder's reconstruction of peaks.
constexpr double kMusicRmsDb = -22.0;
constexpr double kMusicCeilingDb = -1.5;

// Steps beyond the end of the pattern are silent, so an empty pattern mutes its instrument and a
// short one leaves the rest of the bar free.
float stepGain(const std::string& pattern, int step) {
    if (step >= static_cast<int>(pattern.size())) {
        return 0.0f;
    }
    const char c = pattern[static_cast<std::size_t>(step)];
    return c == 'X' ? 1.0f : c == 'x' ? 0.7f : 0.0f;
}

// Bars count from 0 within the part, so fills fall on bars 3, 7, 11 and so on. An empty fill keeps
// the usual pattern. The result refers to one of the arguments, which must outlive it.
const std::string& patternFor(const std::string& usual, const std::string& fill, int bar) {
    return bar % 4 == 3 && !fill.empty() ? fill : usual;
}

// A progression shorter than the part repeats: with four chords, bar 5 takes the one at index 1.
// The empty case is tested first because the modulo would divide by zero; it yields Chord's
// default, C major.
Chord chordOf(const std::vector<Chord>& chords, int bar) {
    return chords.empty() ? Chord{} : chords[static_cast<std::size_t>(bar) % chords.size()];
}

// Steps from `step` to the next marked step of the bar (or the bar's end).
int heldSteps(const std::string& pattern, int step) {
    // In "R...O..." step 0 is held for 4 steps. Any character other than '.' ends the hold, even
    // one the bass does not play, and so does the end of a short pattern.
    int next = step + 1;
    while (next < kStepsPerBar && next < static_cast<int>(pattern.size()) &&
           pattern[static_cast<std::size_t>(next)] == '.') {
        ++next;
    }
    return std::min(next, kStepsPerBar) - step;
}

// Lays out one part. It keeps references to the song and the timeline, so it must not outlive
// either. Its loops count bars from the start of the part, and stepBeat adds the part's offset.
class Arranger {
  public:
    Arranger(const Song& song, Timeline& timeline, int firstBar)
        : song_(song),
          timeline_(timeline),
          chords_(Notation::progression(song.progression)),
          firstBar_(firstBar) {}

    void drums() {
        // The kick takes no seed, so one rendering serves all its hits. Snares, hats and ticks are
        // rendered anew for each hit with the next seed.
        const Buffer kick = Instruments::kick();
        for (int bar = 0; bar < song_.bars; ++bar) {
            const std::string& kicks = patternFor(song_.kick, song_.kickFill, bar);
            const std::string& snares = patternFor(song_.snare, song_.snareFill, bar);
            for (int step = 0; step < kStepsPerBar; ++step) {
                const double beat = stepBeat(bar, step);
                if (const float g = stepGain(kicks, step); g > 0.0f) {
                    timeline_.place(beat, kick, 0.85f * g);
                }
                if (const float g = stepGain(snares, step); g > 0.0f) {
                    timeline_.place(beat, Instruments::snare(nextSeed()), 0.5f * g, 0.05f);
                }
                if (const float g = stepGain(song_.hat, step); g > 0.0f) {
                    timeline_.place(beat, Instruments::hat(nextSeed()), 0.2f * g, 0.35f);
                }
                if (const float g = stepGain(song_.clank, step); g > 0.0f) {
                    // Steps 0-3 and 8-11, the first and third beats, get the lower pitch; the
                    // second and fourth get the higher one.
                    const double pitch = step % 8 < 4 ? 620.0 : 830.0;
                    timeline_.place(beat, Instruments::clank(pitch, 0.3), 0.16f * g, -0.45f);
                }
                if (const float g = stepGain(song_.ticks, step); g > 0.0f) {
                    timeline_.place(beat, Instruments::tick(nextSeed(), 3400.0), 0.1f * g, 0.6f);
                }
            }
        }
    }

    void bass() {
        for (int bar = 0; bar < song_.bars; ++bar) {
            const Chord chord = chordOf(chords_, bar);
            for (int step = 0; step < kStepsPerBar && step < static_cast<int>(song_.bass.size());
                 ++step) {
                const char c = song_.bass[static_cast<std::size_t>(step)];
                // -1 stands for a character that starts no note, '.' included.
                const int offset = c == 'R' ? 0 : c == '5' ? 7 : c == 'O' ? 12 : -1;
                if (offset < 0) {
                    continue;
                }
                // The note sounds for 85% of the time it is held, leaving a short gap before the
                // next. At 120 beats per minute, 4 steps give 4 * 0.25 * 0.5 * 0.85 = 0.425 s.
                const double seconds =
                    heldSteps(song_.bass, step) * kBeatsPerStep * timeline_.secondsPerBeat() * 0.85;
                // The bass lies an octave under the chord's root: for C (48), 'R' gives 36, '5'
                // gives 43 and 'O' gives 48.
                const double f = Notation::frequency(chord.root - 12 + offset);
                timeline_.place(stepBeat(bar, step), Instruments::bass(f, seconds), 0.5f);
            }
        }
    }

    void stabs() {
        for (int bar = 0; bar < song_.bars; ++bar) {
            const Chord chord = chordOf(chords_, bar);
            for (int step = 0; step < kStepsPerBar; ++step) {
                if (stepGain(song_.stabs, step) == 0.0f) {
                    continue;
                }
                // Spreads the chord's notes across the stereo field: a triad sits at -0.25, 0 and
                // 0.25, and the fourth note of a seventh chord at 0.5.
                float pan = -0.25f;
                for (int interval : chord.intervals) {
                    const double f = Notation::frequency(chord.root + 12 + interval);
                    timeline_.place(stepBeat(bar, step), Instruments::pluck(f, 0.09), 0.08f, pan);
                    pan += 0.25f;
                }
            }
        }
    }

    void arpeggio() {
        // Counts notes through the whole part and is not reset at a bar line, so the climb carries
        // on across bars and chord changes.
        int index = 0;
        for (int bar = 0; bar < song_.bars; ++bar) {
            const Chord chord = chordOf(chords_, bar);
            const int count = static_cast<int>(chord.intervals.size());
            for (int step = 0; step < kStepsPerBar; ++step) {
                if (stepGain(song_.arpeggio, step) == 0.0f) {
                    continue;
                }
                // Climbs two octaves of the chord and starts again.
                const int octave = (index / count) % 2;
                // For a C major chord, indices 0 to 5 give 72, 76, 79, 84, 88 and 91, and index 6
                // is back at 72.
                const int pitch = chord.root + 24 + 12 * octave +
                                  chord.intervals[static_cast<std::size_t>(index % count)];
                const float pan = (index % 2 == 0) ? -0.3f : 0.3f;
                timeline_.place(stepBeat(bar, step),
                                Instruments::bell(Notation::frequency(pitch), 0.08), 0.05f, pan);
                ++index;
            }
        }
    }

    void melody() {
        const double beatSeconds = timeline_.secondsPerBeat();
        // The line is timed by its own note lengths and is not cut at the part's last bar, so a
        // text longer than `bars` * 4 beats runs on into the next part.
        for (const Note& note : Notation::line(song_.melody, firstBar_ * 4.0)) {
            const double f = Notation::frequency(note.pitch);
            const double seconds = note.beats * beatSeconds * 0.92;
            const Buffer voice = song_.marimbaLead ? Instruments::marimba(f, seconds)
                                                   : Instruments::lead(f, seconds);
            const float gain = song_.marimbaLead ? 0.5f : 0.3f;
            timeline_.place(note.beat, voice, gain, 0.1f);
            // A soft echo three quarters of a beat later, on the other side.
            timeline_.place(note.beat + 0.75, voice, gain * 0.28f, -0.5f);
        }
    }

  private:
    // Multiplying by an odd constant modulo 2^32 is one-to-one, so different counts give different
    // seeds that lie far apart. Counting up first keeps the first seed from being 0.
    std::uint32_t nextSeed() { return ++seed_ * 2654435761u; }
    double stepBeat(int bar, int step) const {
        return (firstBar_ + bar) * 4.0 + step * kBeatsPerStep;
    }

    const Song& song_;
    Timeline& timeline_;
    std::vector<Chord> chords_;
    int firstBar_;
    // Each part draws its own noise, so a part sounds the same wherever it stands in a tune.
    std::uint32_t seed_ = 0;
};

}  // namespace

void Song::arrange(Timeline& timeline, int firstBar) const {
    Arranger arranger(*this, timeline, firstBar);
    arranger.drums();
    arranger.bass();
    arranger.stabs();
    arranger.arpeggio();
    arranger.melody();
}

int Tune::bars() const {
    int total = 0;
    for (const Song& part : parts) {
        total += part.bars;
    }
    return total;
}

Buffer Tune::render() const {
    // The timeline needs the total length before anything is placed, since that length decides
    // where the tail is folded back.
    Timeline timeline(2, bpm, 4, bars());
    int firstBar = 0;
    for (const Song& part : parts) {
        part.arrange(timeline, firstBar);
        firstBar += part.bars;
    }
    Buffer out = timeline.takeLoop();
    Loudness::normaliseRms(out, kMusicRmsDb, kMusicCeilingDb);
    return out;
}

}  // namespace synth
