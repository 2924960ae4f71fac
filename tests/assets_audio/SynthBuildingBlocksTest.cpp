// The synthesiser's parts: buffers and loop folding, WAV files, envelopes, oscillators,
// filters, loudness and the written notation of the tunes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "synth/Buffer.h"
#include "synth/Envelope.h"
#include "synth/Filter.h"
#include "synth/Loudness.h"
#include "synth/Notation.h"
#include "synth/Oscillator.h"
#include "synth/Timeline.h"
#include "synth/WavFile.h"

namespace {

using synth::Buffer;

// Makes one channel of a sine wave. Each sample's phase comes from its frame number in double
// precision, so rounding errors do not build up over a long tone.
Buffer sine(double frequency, double seconds, double amplitude = 1.0) {
    Buffer out(1, Buffer::framesFor(seconds));
    for (std::size_t f = 0; f < out.frames(); ++f) {
        out.at(f, 0) = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * f / Buffer::kSampleRate));
    }
    return out;
}

// Returns a path in a folder named after the process id, so test processes running at once do not
// overwrite each other's files. The folder is created, the file is not, and the same name gives
// the same path again.
std::filesystem::path scratchFile(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quorvel-synth-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// A decaying tone placed on a one-bar timeline so that it rings past the bar's end.
Buffer ringingNote(std::size_t& loopFrames) {
    // Four beats at 120 a minute take 0.5 s each, which makes the bar 2 s long.
    synth::Timeline timeline(1, 120.0, 4, 1);  // 2 s
    Buffer note = sine(440.0, 1.5);
    for (std::size_t f = 0; f < note.frames(); ++f) {
        note.at(f, 0) *= static_cast<float>(std::exp(-static_cast<double>(f) / 30000.0));
    }
    // Beat 3 lies at 3 * 0.5 = 1.5 s. The last 1.0 s of the note therefore passes the bar's end
    // and has to be folded onto the first second of the loop.
    timeline.place(3.0, note, 1.0f);  // starts at 1.5 s, runs to 3.0 s
    loopFrames = timeline.loopFrames();
    return timeline.takeLoop();
}

TEST(SynthBuffer, FoldedLoopPlayedTwiceEqualsTheUnbrokenPerformance) {
    std::size_t loopFrames = 0;
    const Buffer loop = ringingNote(loopFrames);
    ASSERT_EQ(loop.frames(), loopFrames);
    ASSERT_EQ(loopFrames, Buffer::framesFor(2.0));

    // The same note played in two consecutive passes on a long mix: the second pass must
    // sound like the loop, ringing tail of the first note included.
    Buffer note = sine(440.0, 1.5);
    // The decay has to match the one in ringingNote exactly, since the two results are compared
    // sample by sample.
    for (std::size_t f = 0; f < note.frames(); ++f) {
        note.at(f, 0) *= static_cast<float>(std::exp(-static_cast<double>(f) / 30000.0));
    }
    // Only the second pass is compared. The first lacks a tail from an earlier note, while the
    // second holds the first note's tail from 0 to 1.0 s and the start of its own note from 1.5 s.
    Buffer performance(1, 3 * loopFrames);
    for (int pass = 0; pass < 3; ++pass) {
        performance.mix(note, pass * loopFrames + Buffer::framesFor(1.5));
    }
    // Checking one frame in 97 keeps the number of assertions low while still covering the whole
    // loop.
    for (std::size_t f = 0; f < loopFrames; f += 97) {
        ASSERT_NEAR(loop.sample(f, 0), performance.sample(loopFrames + f, 0), 1e-5) << f;
    }
    // The comparison alone would also pass if both sides had lost the tail. The loop's own note
    // starts only at 1.5 s, so sound at 0.2 s can come only from the tail, 0.7 s into the note.
    float carried = 0.0f;
    for (std::size_t f = Buffer::framesFor(0.2); f < Buffer::framesFor(0.21); ++f) {
        carried = std::max(carried, std::abs(loop.sample(f, 0)));
    }
    EXPECT_GT(carried, 0.1f) << "the tail must have been carried into the start";
}

// The 1200 frames are a loop of 1000 plus 200 that lie beyond the cut. Those 200 are blended into
// the loop's start, so the jump from the last frame back to frame 0 is as smooth as the uncut
// ramp.
TEST(SynthBuffer, CrossfadedLoopContinuesFromItsLastFrame) {
    Buffer ramp(1, 1200);
    for (std::size_t f = 0; f < ramp.frames(); ++f) {
        ramp.at(f, 0) = static_cast<float>(f) / 1200.0f;
    }
    ramp.crossfadeLoop(1000, 200);
    ASSERT_EQ(ramp.frames(), 1000u);
    // Frame 0 follows frame 999 as frame 1000 followed it before the cut.
    EXPECT_NEAR(ramp.sample(0, 0), 1000.0f / 1200.0f, 0.01f);
    // By the end of the fade the loop's own start has taken over: about 0.166 here, not the 0.999
    // of frame 1199. Frame 500 lies outside the fade and must be unchanged.
    EXPECT_NEAR(ramp.sample(199, 0), 199.0f / 1200.0f, 0.01f);
    EXPECT_FLOAT_EQ(ramp.sample(500, 0), 500.0f / 1200.0f);
}

// Equal power means that the squares of the left and right gains add up to 1, so the centre gives
// each side about 0.707 and not 0.5.
TEST(SynthBuffer, MonoIntoStereoIsPannedWithEqualPower) {
    struct Case {
        const char* name;
        float pan;
        float left;
        float right;
    };
    const Case cases[] = {
        {"hard left", -1.0f, 1.0f, 0.0f},
        {"centre", 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)},
        {"hard right", 1.0f, 0.0f, 1.0f},
        {"beyond right is clamped", 3.0f, 0.0f, 1.0f},
    };
    Buffer one(1, 1);
    one.at(0, 0) = 1.0f;
    for (const Case& c : cases) {
        // The target starts with no frames, so mixing one frame in at position 2 must grow it to
        // three and leave the earlier ones silent. With gain 0.5, the centre case expects about
        // 0.354 on each side.
        Buffer stereo(2, 0);
        stereo.mix(one, 2, 0.5f, c.pan);
        ASSERT_EQ(stereo.frames(), 3u) << c.name;
        EXPECT_NEAR(stereo.sample(2, 0), 0.5f * c.left, 1e-6) << c.name;
        EXPECT_NEAR(stereo.sample(2, 1), 0.5f * c.right, 1e-6) << c.name;
        EXPECT_EQ(stereo.sample(0, 0), 0.0f) << c.name;
    }
}

TEST(SynthWavFile, RoundTripKeepsFormatAndSamplesAndClampsOvers) {
    Buffer stereo(2, 3);
    const float values[] = {0.0f, 0.5f, -0.25f, 1.0f, 1.7f, -3.0f};
    for (int i = 0; i < 6; ++i) {
        // The values are laid out frame by frame, left before right, so the two overs, 1.7 and
        // -3.0, are the left and right samples of frame 2.
        stereo.at(static_cast<std::size_t>(i / 2), i % 2) = values[i];
    }
    const auto path = scratchFile("round-trip.wav");
    ASSERT_TRUE(synth::WavFile::write(path.string(), stereo));
    // A 44-byte header is followed by 3 frames of 2 channels at 2 bytes a sample, 56 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 3 * 2 * 2);

    const auto back = synth::WavFile::read(path.string());
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->channels(), 2);
    ASSERT_EQ(back->frames(), 3u);
    const float expected[] = {0.0f, 0.5f, -0.25f, 1.0f, 1.0f, -1.0f};
    for (int i = 0; i < 6; ++i) {
        // Storing samples as 16-bit integers rounds them, so each may come back off by up to one
        // step of 1/32767.
        EXPECT_NEAR(back->sample(static_cast<std::size_t>(i / 2), i % 2), expected[i], 1.0 / 32767)
            << "sample " << i;
    }
}

// Starts from the bytes of a valid file and spoils one thing per case, so that a file wrongly
// accepted points to the one check that let it through.
TEST(SynthWavFile, DamagedOrForeignFilesReadAsNothing) {
    const auto good = scratchFile("good.wav");
    ASSERT_TRUE(synth::WavFile::write(good.string(), sine(440.0, 0.01)));
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string eightBit = bytes;
    // Bytes 34 and 35 of the header hold the bits per sample, low byte first, so this turns 16
    // into 8.
    eightBit[34] = 8;
    std::string otherRate = bytes;
    // The rate is stored low byte first from byte 24, and 22050 is 0x5622, hence 0x22 and then
    // 0x56.
    otherRate[24] = 0x22;  // 22050 Hz has a different low byte
    otherRate[25] = 0x56;
    std::string hugeChunk = bytes;
    // Bytes 40 to 43 hold the length of the sample data, which now claims 4294967295 bytes. A
    // reader that believed it would allocate or read far beyond the file.
    hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = '\xff';
    const Case cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + bytes.substr(4)},
        {"header only", bytes.substr(0, 20)},
        {"8-bit samples", eightBit},
        {"another sample rate", otherRate},
        {"data chunk longer than the file", hugeChunk},
    };
    for (const Case& c : cases) {
        const auto path = scratchFile("damaged.wav");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back. Every case reuses the same path, and truncation removes
        // the previous case's bytes.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(synth::WavFile::read(path.string()).has_value()) << c.name;
    }
    EXPECT_FALSE(synth::WavFile::read(scratchFile("missing.wav").string() + ".none").has_value());
}

// The level reaches 1 at 0.01 s, has settled at 0.5 by 0.2 s and starts to fall when the note is
// let go at 0.3 s. Times before the start and at the end must give exactly zero.
TEST(SynthEnvelope, RisesFallsAndEndsInSilenceWithoutSteps) {
    const synth::Envelope envelope{0.01, 0.1, 0.5, 0.2};
    const double held = 0.3;
    EXPECT_EQ(envelope.level(0.0, held), 0.0f);
    EXPECT_NEAR(envelope.level(0.01, held), 1.0f, 1e-3);
    EXPECT_NEAR(envelope.level(0.2, held), 0.5f, 1e-3);
    EXPECT_EQ(envelope.level(envelope.end(held), held), 0.0f);
    EXPECT_EQ(envelope.level(-0.1, held), 0.0f);

    // No step between neighbouring samples anywhere, release included: a step is a click.
    float previous = 0.0f;
    // Runs ten frames past the end so that the final drop to zero is checked too. Since previous
    // starts at 0, the first frame is also compared with silence.
    for (std::size_t f = 0; f <= Buffer::framesFor(envelope.end(held)) + 10; ++f) {
        const float level = envelope.level(static_cast<double>(f) / Buffer::kSampleRate, held);
        ASSERT_LT(std::abs(level - previous), 0.01f) << "frame " << f;
        previous = level;
    }
}

// The note is let go after 0.02 s of a 0.1 s attack, while the level is still low. A release that
// started from the sustain level of 0.8 would jump upwards here, which the last check rules out.
TEST(SynthEnvelope, ReleaseBeforeTheAttackEndsFallsFromWhereItWas) {
    const synth::Envelope envelope{0.1, 0.1, 0.8, 0.05};
    const float atRelease = envelope.level(0.02, 0.02);
    EXPECT_GT(atRelease, 0.0f);
    EXPECT_LT(atRelease, 0.5f);
    EXPECT_LE(envelope.level(0.021, 0.02), atRelease);
}

TEST(SynthOscillator, EveryWaveformRunsAtItsFrequencyWithinBounds) {
    for (synth::Waveform waveform : {synth::Waveform::Sine, synth::Waveform::Triangle,
                                     synth::Waveform::Saw, synth::Waveform::Square}) {
        synth::Oscillator oscillator(waveform);
        int upward = 0;
        // This first sample gives the loop something to compare with. Together with the loop's
        // kSampleRate - 1 samples it makes exactly one second, so the count of upward zero
        // crossings is the frequency in Hz.
        float previous = oscillator.next(441.0);
        float peak = 0.0f;
        double sum = 0.0;
        for (int i = 1; i < Buffer::kSampleRate; ++i) {
            const float v = oscillator.next(441.0);
            upward += previous < 0.0f && v >= 0.0f;
            peak = std::max(peak, std::abs(v));
            sum += v;
            previous = v;
        }
        const int kind = static_cast<int>(waveform);
        // One crossing more or less is allowed because the wave may start or end right on a
        // crossing.
        EXPECT_NEAR(upward, 441, 1) << "waveform " << kind;
        EXPECT_LE(peak, 1.05f) << "waveform " << kind;
        EXPECT_GT(peak, 0.9f) << "waveform " << kind;
        EXPECT_NEAR(sum / Buffer::kSampleRate, 0.0, 0.01) << "waveform " << kind << " has DC";
    }
}

// Sends full-scale sines through a filter set to 1000 Hz, so the peak that comes out is the gain
// itself. The cut tones lie at least ten times away, where a first-order slope would still leave
// about 0.1, above the 0.05 limit of the low-pass and high-pass cases.
TEST(SynthFilter, PassesItsBandAndAttenuatesTheRest) {
    struct Case {
        const char* name;
        synth::Filter::Kind kind;
        double tone;
        double minGain;
        double maxGain;
    };
    const Case cases[] = {
        {"low-pass keeps a low tone", synth::Filter::Kind::LowPass, 100.0, 0.95, 1.05},
        {"low-pass cuts a high tone", synth::Filter::Kind::LowPass, 10000.0, 0.0, 0.05},
        {"high-pass cuts a low tone", synth::Filter::Kind::HighPass, 100.0, 0.0, 0.05},
        {"high-pass keeps a high tone", synth::Filter::Kind::HighPass, 10000.0, 0.95, 1.05},
        {"band-pass keeps its centre", synth::Filter::Kind::BandPass, 1000.0, 0.95, 1.05},
        {"band-pass cuts far below", synth::Filter::Kind::BandPass, 50.0, 0.0, 0.1},
    };
    for (const Case& c : cases) {
        // A filter remembers earlier samples, so each case needs a new one.
        synth::Filter filter(c.kind, 1000.0, 0.707);
        const Buffer in = sine(c.tone, 0.5);
        Buffer out(1, in.frames());
        for (std::size_t f = 0; f < in.frames(); ++f) {
            out.at(f, 0) = filter.process(in.sample(f, 0));
        }
        // Measure after the filter has settled.
        float peak = 0.0f;
        for (std::size_t f = in.frames() / 2; f < in.frames(); ++f) {
            peak = std::max(peak, std::abs(out.sample(f, 0)));
        }
        EXPECT_GE(peak, c.minGain) << c.name;
        EXPECT_LE(peak, c.maxGain) << c.name;
    }
}

TEST(SynthLoudness, NormaliseMeetsTheTargetUnlessThePeakWouldPassTheCeiling) {
    // A steady tone: RMS is peak / sqrt 2, so a −20 dB target leaves the peak near −17 dB.
    Buffer steady = sine(440.0, 0.5, 0.1);
    // The tone's RMS is about -23 dB, so it needs 3 dB of gain. The peak stays far below the -1 dB
    // ceiling and the RMS target decides.
    synth::Loudness::normalise(steady, -20.0, -1.0);
    EXPECT_NEAR(synth::Loudness::toDb(synth::Loudness::shortTermRms(steady)), -20.0, 0.05);

    // A lone spike: reaching −10 dB RMS would need a peak far above full scale.
    Buffer spike(1, Buffer::framesFor(0.5));
    spike.at(1000, 0) = 0.3f;
    synth::Loudness::normalise(spike, -10.0, -1.0);
    // The ceiling decides here: the peak may rise only from 0.3 to about 0.891, which is -1 dB.
    EXPECT_NEAR(synth::Loudness::toDb(synth::Loudness::peak(spike)), -1.0, 1e-4);

    Buffer silence(1, 100);
    // Silence has no level to scale from, so the gain reported is 1 and not the result of a
    // division by zero.
    EXPECT_EQ(synth::Loudness::normalise(silence, -10.0, -1.0), 1.0f);
}

TEST(SynthLoudness, FadedAndTrimmedSoundStartsAndEndsAtSilence) {
    Buffer tone = sine(440.0, 0.2);
    tone.resize(Buffer::framesFor(0.3));  // 0.1 s of silence after the tone
    tone.at(0, 0) = 0.8f;                 // a click at the very start
    // Trimming has to come before fading. Otherwise the fade-out would fall in the added silence,
    // and trimming would then leave the tone with an abrupt end.
    synth::Loudness::trimTail(tone, -60.0);
    EXPECT_NEAR(tone.seconds(), 0.2, 0.001);
    synth::Loudness::fadeEdges(tone, 0.001, 0.01);
    EXPECT_EQ(tone.sample(0, 0), 0.0f);
    EXPECT_LT(std::abs(tone.sample(tone.frames() - 1, 0)), 1e-3f);
    // The middle lies at about 0.1 s, after 44 whole cycles and so near a zero crossing. Going 25
    // frames further avoids it and shows that the fades left the body of the tone alone.
    EXPECT_GT(std::abs(tone.sample(tone.frames() / 2 + 25, 0)), 0.1f);
}

// Pitches are MIDI note numbers, with C4 as 60. From beat 8, C4 takes one beat and the rest half,
// so F#4 falls on 9.5. The bar line takes no time.
TEST(SynthNotation, LinesParseNotesRestsAndAccidentals) {
    const auto notes = synth::Notation::line("C4:1 -:0.5 F#4:0.5 | Bb3:2 A4:1", 8.0);
    ASSERT_EQ(notes.size(), 4u);
    const int pitches[] = {60, 66, 58, 69};
    const double beats[] = {8.0, 9.5, 10.0, 12.0};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].pitch, pitches[i]) << i;
        EXPECT_DOUBLE_EQ(notes[i].beat, beats[i]) << i;
    }
    EXPECT_DOUBLE_EQ(notes[2].beats, 2.0);
    EXPECT_NEAR(synth::Notation::frequency(69), 440.0, 1e-9);
    EXPECT_NEAR(synth::Notation::frequency(60), 261.6256, 1e-3);
}

// A token that cannot be read takes up no time, so D4 still starts at beat 0, while a valid rest
// of two beats moves it to 2.
TEST(SynthNotation, MalformedTokensAreSkippedWithoutShiftingLaterNotes) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t notes;
        double lastBeat;
    };
    const Case cases[] = {
        {"no length", "C4 D4:1", 1, 0.0},        {"bad letter", "H4:1 D4:1", 1, 0.0},
        {"bad octave", "C4x:1 D4:1", 1, 0.0},    {"zero length", "C4:0 D4:1", 1, 0.0},
        {"rest keeps time", "-:2 D4:1", 1, 2.0}, {"empty", "", 0, 0.0},
    };
    for (const Case& c : cases) {
        const auto notes = synth::Notation::line(c.text);
        ASSERT_EQ(notes.size(), c.notes) << c.name;
        // The empty text gives no notes, and calling back() on an empty vector is undefined.
        if (!notes.empty()) {
            EXPECT_DOUBLE_EQ(notes.back().beat, c.lastBeat) << c.name;
        }
    }
}

// Xm has no valid root and Cq no known chord type, so four of the six chords remain. Roots are
// MIDI numbers in the octave from 48, and intervals are semitones above the root.
TEST(SynthNotation, ProgressionsKnowMajorMinorAndSeventhChords) {
    const auto chords = synth::Notation::progression("C Am | F#7 Bb Xm Cq");
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(chords[0].root, 48);
    EXPECT_EQ(chords[0].intervals, (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(chords[1].root, 57);
    EXPECT_EQ(chords[1].intervals, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(chords[2].root, 54);
    EXPECT_EQ(chords[2].intervals, (std::vector<int>{0, 4, 7, 10}));
    EXPECT_EQ(chords[3].root, 58);
}

}  // namespace
