// Every sound of the game as the synthesiser renders it: lengths that fit their moments,
// clean edges, levels below full scale, loops without a seam, and tunes written in whole bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "synth/Loudness.h"
#include "synth/MusicTracks.h"
#include "synth/Notation.h"
#include "synth/SoundCatalog.h"

namespace {

using synth::Buffer;
using synth::Loudness;
using synth::SoundCatalog;
using synth::SoundEntry;
using synth::SoundKind;

// Rendering the tunes takes a moment: each sound is rendered once for all tests.
const Buffer& rendered(const SoundEntry& entry) {
    static std::map<std::string, Buffer> cache;
    const std::string name(entry.name);
    auto found = cache.find(name);
    if (found == cache.end()) {
        found = cache.emplace(name, entry.render()).first;
    }
    return found->second;
}

float largestStep(const Buffer& buffer) {
    float largest = 0.0f;
    for (std::size_t f = 1; f < buffer.frames(); ++f) {
        for (int c = 0; c < buffer.channels(); ++c) {
            largest = std::max(largest, std::abs(buffer.sample(f, c) - buffer.sample(f - 1, c)));
        }
    }
    return largest;
}

float seamStep(const Buffer& buffer) {
    float step = 0.0f;
    for (int c = 0; c < buffer.channels(); ++c) {
        step =
            std::max(step, std::abs(buffer.sample(0, c) - buffer.sample(buffer.frames() - 1, c)));
    }
    return step;
}

double meanOf(const Buffer& buffer) {
    double sum = 0.0;
    for (float s : buffer.samples()) {
        sum += s;
    }
    return sum / static_cast<double>(buffer.samples().size());
}

std::set<std::string> splitNames(const std::string& list) {
    std::set<std::string> names;
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');) {
        names.insert(name);
    }
    return names;
}

TEST(SoundCatalog, ListsExactlyTheSoundsTheBuildEncodes) {
    std::set<std::string> catalog;
    for (const SoundEntry& entry : SoundCatalog::all()) {
        EXPECT_TRUE(catalog.insert(std::string(entry.name)).second) << "twice: " << entry.name;
    }
    EXPECT_EQ(catalog, splitNames(QUORVEL_SOUND_NAMES));
    EXPECT_EQ(SoundCatalog::find("no_such_sound"), nullptr);
    ASSERT_NE(SoundCatalog::find("game_over"), nullptr);
    EXPECT_EQ(SoundCatalog::find("game_over")->name, "game_over");
}

TEST(SoundCatalog, EverySoundIsFiniteAndBelowTheCeilingWithoutOffset) {
    for (const SoundEntry& entry : SoundCatalog::all()) {
        const Buffer& sound = rendered(entry);
        ASSERT_FALSE(sound.empty()) << entry.name;
        const bool finite = std::all_of(sound.samples().begin(), sound.samples().end(),
                                        [](float s) { return std::isfinite(s); });
        EXPECT_TRUE(finite) << entry.name;
        const double ceiling = entry.kind == SoundKind::Music ? -1.5 : -1.0;
        EXPECT_LE(Loudness::toDb(Loudness::peak(sound)), ceiling + 1e-3) << entry.name;
        EXPECT_LT(std::abs(meanOf(sound)), 0.005) << entry.name << " has a DC offset";
    }
}

TEST(SoundCatalog, OneShotsAreShortMonoAndStartAndEndInSilence) {
    // Longest allowed per sound, by where it plays: interface ticks are over in a blink,
    // board sounds within their animation, jingles before the next screen.
    const std::map<std::string, double> longest = {
        {"button_tap", 0.12},         {"cancel", 0.25},
        {"shape_placed", 0.3},        {"blocks_merging", 0.5},
        {"super_block_appear", 1.2},  {"robot_building_popup", 1.0},
        {"small_robot_release", 1.1}, {"medium_robot_release", 1.3},
        {"big_robot_release", 1.8},   {"torch_block_bonus", 1.3},
        {"torch_block_run_out", 0.6}, {"game_over", 2.0},
    };
    int checked = 0;
    for (const SoundEntry& entry : SoundCatalog::all()) {
        if (entry.kind != SoundKind::OneShot) {
            continue;
        }
        ++checked;
        const Buffer& sound = rendered(entry);
        ASSERT_TRUE(longest.contains(std::string(entry.name))) << entry.name;
        EXPECT_EQ(sound.channels(), 1) << entry.name;
        EXPECT_GE(sound.seconds(), 0.03) << entry.name;
        EXPECT_LE(sound.seconds(), longest.at(std::string(entry.name))) << entry.name;
        EXPECT_LT(std::abs(sound.sample(0, 0)), 1e-3f) << entry.name << " starts with a click";
        EXPECT_LT(std::abs(sound.sample(sound.frames() - 1, 0)), 1e-3f)
            << entry.name << " is cut off";
        const double level = Loudness::toDb(Loudness::shortTermRms(sound));
        EXPECT_GT(level, -24.0) << entry.name << " is too quiet";
        EXPECT_LT(level, -12.0) << entry.name << " is too loud";
    }
    EXPECT_EQ(checked, static_cast<int>(longest.size()));
}

TEST(SoundCatalog, LoopsAndTunesRepeatWithoutASeam) {
    for (const SoundEntry& entry : SoundCatalog::all()) {
        if (entry.kind == SoundKind::OneShot) {
            continue;
        }
        const Buffer& sound = rendered(entry);
        // No click at the loop point: going from the last frame back to the first is no
        // bigger a step than the sound already makes somewhere inside.
        EXPECT_LE(seamStep(sound), largestStep(sound)) << entry.name;
        EXPECT_LT(seamStep(sound), 0.2f) << entry.name;
        const double level = Loudness::toDb(Loudness::rms(sound));
        EXPECT_GT(level, -30.0) << entry.name;
        EXPECT_LT(level, -15.0) << entry.name;
    }
}

TEST(SoundCatalog, EffectLoopsAreWholePeriodsOfTheirPattern) {
    struct Case {
        const char* name;
        double seconds;
    };
    const Case cases[] = {{"blocks_rotating", 1.6}, {"robot_building", 1.2}};
    for (const Case& c : cases) {
        const SoundEntry* entry = SoundCatalog::find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->kind, SoundKind::Loop) << c.name;
        const Buffer& sound = rendered(*entry);
        EXPECT_EQ(sound.channels(), 1) << c.name;
        EXPECT_EQ(sound.frames(), Buffer::framesFor(c.seconds)) << c.name;
    }
}

TEST(SoundCatalog, TunesAreStereoWholeBarsAndLastOverNinetySeconds) {
    struct Case {
        const char* name;
        synth::Tune tune;
    };
    const Case cases[] = {{"bg_music_1", synth::MusicTracks::tinkering()},
                          {"bg_music_2", synth::MusicTracks::assemblyLine()}};
    for (const Case& c : cases) {
        const Buffer& sound = rendered(*SoundCatalog::find(c.name));
        EXPECT_EQ(sound.channels(), 2) << c.name;
        EXPECT_GE(sound.seconds(), 90.0) << c.name;
        EXPECT_EQ(sound.frames(), Buffer::framesFor(c.tune.bars() * 4 * 60.0 / c.tune.bpm))
            << c.name;
        EXPECT_GE(c.tune.parts.size(), 3u) << c.name;

        for (const synth::Song& part : c.tune.parts) {
            // Each written part fills its bars exactly: a note too many or too few would shift
            // the melody against the chords and break the loop point.
            const auto withOneMore = synth::Notation::line(part.melody + " C4:1");
            EXPECT_DOUBLE_EQ(withOneMore.back().beat, part.bars * 4.0) << c.name;
            EXPECT_EQ(synth::Notation::progression(part.progression).size(),
                      static_cast<std::size_t>(part.bars))
                << c.name;
            EXPECT_EQ(part.bars % 4, 0) << c.name << ": fills fall on every fourth bar";
            for (const std::string* pattern :
                 {&part.bass, &part.stabs, &part.arpeggio, &part.kick, &part.snare, &part.hat,
                  &part.clank, &part.ticks, &part.kickFill, &part.snareFill}) {
                EXPECT_TRUE(pattern->empty() || pattern->size() == 16)
                    << c.name << ": " << *pattern;
            }
        }
    }
    const Buffer& first = rendered(*SoundCatalog::find("bg_music_1"));
    const Buffer& second = rendered(*SoundCatalog::find("bg_music_2"));
    EXPECT_NE(first.frames(), second.frames()) << "the two tunes should differ";
}

// The level of `seconds` of a buffer from `start`, in dB of RMS.
double levelOf(const Buffer& sound, double start, double seconds) {
    const std::size_t from = Buffer::framesFor(start);
    const std::size_t count = Buffer::framesFor(seconds);
    double sum = 0.0;
    for (std::size_t f = from; f < from + count; ++f) {
        for (int c = 0; c < sound.channels(); ++c) {
            sum += static_cast<double>(sound.sample(f, c)) * sound.sample(f, c);
        }
    }
    return Loudness::toDb(std::sqrt(sum / static_cast<double>(count * sound.channels())));
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A tune that fades out before its loop point, or stops dead at it, is heard as a seam: the
// last beat and the first play at the tune's own level, and the last and first moments of the
// loop are as loud as those of any other bar line. And a long tune that only repeats one short
// stretch wears out as soon as a short one: its parts differ.
TEST(SoundCatalog, TunesPlayThroughTheirLoopPointAndVaryAlongTheWay) {
    struct Case {
        const char* name;
        synth::Tune tune;
    };
    const Case cases[] = {{"bg_music_1", synth::MusicTracks::tinkering()},
                          {"bg_music_2", synth::MusicTracks::assemblyLine()}};
    for (const Case& c : cases) {
        const Buffer& sound = rendered(*SoundCatalog::find(c.name));
        const double whole = Loudness::toDb(Loudness::rms(sound));
        const double beat = 60.0 / c.tune.bpm;
        EXPECT_GT(levelOf(sound, sound.seconds() - beat, beat), whole - 3.0)
            << c.name << ": the end fades out";
        EXPECT_GT(levelOf(sound, 0.0, beat), whole - 3.0) << c.name << ": the start fades in";

        const double bar = 4 * beat;
        const double moment = 0.05;
        std::vector<double> barEnds;
        std::vector<double> barStarts;
        for (int b = 1; b < c.tune.bars(); ++b) {
            barEnds.push_back(levelOf(sound, b * bar - moment, moment));
            barStarts.push_back(levelOf(sound, b * bar, moment));
        }
        EXPECT_GT(levelOf(sound, sound.seconds() - moment, moment), medianOf(barEnds) - 4.0)
            << c.name << ": the loop's last moment is quieter than a bar line";
        EXPECT_GT(levelOf(sound, 0.0, moment), medianOf(barStarts) - 4.0)
            << c.name << ": the loop's first moment is quieter than a bar line";

        // Thirty-second stretches compared sample by sample: the difference carries about as
        // much energy as the music itself, not a small share of it.
        const std::size_t span = Buffer::framesFor(30.0);
        const std::size_t later = Buffer::framesFor(sound.seconds() / 3.0);
        double same = 0.0;
        double apart = 0.0;
        for (std::size_t f = 0; f < span; ++f) {
            const double a = sound.sample(f, 0);
            const double b = sound.sample(later + f, 0);
            same += a * a;
            apart += (a - b) * (a - b);
        }
        EXPECT_GT(apart, 0.5 * same) << c.name << ": the second third repeats the first";
    }
}

}  // namespace
