#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "synth/Buffer.h"

namespace synth {

// How a sound is played: once, as a looping effect, or as looping background music.
enum class SoundKind { OneShot, Loop, Music };

struct SoundEntry {
    std::string_view name;  // the file name without ".mp3", as the game asks for it
    SoundKind kind;
    Buffer (*render)();
};

// Every sound the game plays, by the name the game's code uses. The build renders each entry
// to a WAV file and encodes it to "<name>.mp3" in the asset root.
class SoundCatalog {
  public:
    static const std::vector<SoundEntry>& all();
    static const SoundEntry* find(std::string_view name);
};

}  // namespace synth
