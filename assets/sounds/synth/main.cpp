// quorvel_synth: renders one sound of the catalog to a 16-bit WAV file for the MP3 encoder.
//   quorvel_synth NAME OUT.wav   render NAME
//   quorvel_synth --list         print every name, one a line
#include <cstdio>
#include <string>

#include "synth/SoundCatalog.h"
#include "synth/WavFile.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const synth::SoundEntry& entry : synth::SoundCatalog::all()) {
            std::printf("%.*s\n", static_cast<int>(entry.name.size()), entry.name.data());
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NAME OUT.wav | --list\n", argv[0]);
        return 2;
    }
    const synth::SoundEntry* entry = synth::SoundCatalog::find(argv[1]);
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: no sound named '%s'\n", argv[0], argv[1]);
        return 2;
    }
    if (!synth::WavFile::write(argv[2], entry->render())) {
        std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
