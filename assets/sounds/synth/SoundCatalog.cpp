/*
 * Ties each sound name to its kind and to the function that renders it. The table holds function
 * pointers, so listing or searching it renders no audio; that happens when a caller invokes an
 * entry's `render`. The table is built on the first call and lives until the program ends, so
 * references and pointers into it stay valid.
 */
#include "synth/SoundCatalog.h"

#include "synth/Effects.h"
#include "synth/MusicTracks.h"

namespace synth {

namespace {

// The table needs plain functions without arguments, while a tune must first be built and then
// rendered through a member call; these two wrappers bridge that.
Buffer firstTune() {
    return MusicTracks::tinkering().render();
}
Buffer secondTune() {
    return MusicTracks::assemblyLine().render();
}

}  // namespace

const std::vector<SoundEntry>& SoundCatalog::all() {
    static const std::vector<SoundEntry> entries = {
        {"button_tap", SoundKind::OneShot, &Effects::buttonTap},
        {"cancel", SoundKind::OneShot, &Effects::cancel},
        {"shape_placed", SoundKind::OneShot, &Effects::shapePlaced},
        {"blocks_merging", SoundKind::OneShot, &Effects::blocksMerging},
        {"super_block_appear", SoundKind::OneShot, &Effects::superBlockAppear},
        {"blocks_rotating", SoundKind::Loop, &Effects::blocksRotating},
        {"robot_building_popup", SoundKind::OneShot, &Effects::robotBuildingPopup},
        {"robot_building", SoundKind::Loop, &Effects::robotBuilding},
        {"small_robot_release", SoundKind::OneShot, &Effects::smallRobotRelease},
        {"medium_robot_release", SoundKind::OneShot, &Effects::mediumRobotRelease},
        {"big_robot_release", SoundKind::OneShot, &Effects::bigRobotRelease},
        {"torch_block_bonus", SoundKind::OneShot, &Effects::torchBlockBonus},
        {"torch_block_run_out", SoundKind::OneShot, &Effects::torchBlockRunOut},
        {"game_over", SoundKind::OneShot, &Effects::gameOver},
        {"bg_music_1", SoundKind::Music, &firstTune},
        {"bg_music_2", SoundKind::Music, &secondTune},
    };
    return entries;
}

// The name must match exactly, including case. An unknown name answers null, which the caller has
// to test before rendering.
const SoundEntry* SoundCatalog::find(std::string_view name) {
    for (const SoundEntry& entry : all()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace synth
