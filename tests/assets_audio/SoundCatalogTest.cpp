// Every sound of the game as the synthesiser renders it: lengths that fit their moments,
// clean edges, levels below full scale, loops without a seam, and tunes written in whole bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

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

TEST(SoundCatalog, TunesAreStereoWholeBarsAndAtLeastThirtySeconds) {
    struct Case {
        const char* name;
        synth::Song song;
    };
    const Case cases[] = {{"bg_music_1", synth::MusicTracks::tinkering()},
                          {"bg_music_2", synth::MusicTracks::assemblyLine()}};
    for (const Case& c : cases) {
        const synth::Song& song = c.song;
        const Buffer& sound = rendered(*SoundCatalog::find(c.name));
        EXPECT_EQ(sound.channels(), 2) << c.name;
        EXPECT_GE(sound.seconds(), 30.0) << c.name;
        EXPECT_EQ(sound.frames(), Buffer::framesFor(song.bars * 4 * 60.0 / song.bpm)) << c.name;

        // The written tune fills its bars exactly: a note too many or too few would shift
        // the melody against the chords and break the loop point.
        ASSERT_FALSE(synth::Notation::line(song.melody).empty()) << c.name;
        const auto withOneMore = synth::Notation::line(song.melody + " C4:1");
        EXPECT_DOUBLE_EQ(withOneMore.back().beat, song.bars * 4.0) << c.name;
        EXPECT_EQ(synth::Notation::progression(song.progression).size(),
                  static_cast<std::size_t>(song.bars))
            << c.name;
        for (const std::string* pattern :
             {&song.bass, &song.stabs, &song.arpeggio, &song.kick, &song.snare, &song.hat,
              &song.clank, &song.ticks, &song.kickFill, &song.snareFill}) {
            EXPECT_TRUE(pattern->empty() || pattern->size() == 16) << c.name << ": " << *pattern;
        }
    }
    const Buffer& first = rendered(*SoundCatalog::find("bg_music_1"));
    const Buffer& second = rendered(*SoundCatalog::find("bg_music_2"));
    EXPECT_NE(first.frames(), second.frames()) << "the two tunes should differ";
}

}  // namespace
