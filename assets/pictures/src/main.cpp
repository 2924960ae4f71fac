// Draws every picture of the game, packs the sprite atlases and writes them into the asset
// root's res/ folder; with --sheet it also writes a contact sheet of all atlas pages.
//
//   quorvel_pictures --out DIR --robots robots.csv --rounded-font F --display-font F
//                    [--sheet FILE.png]

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AtlasBuilder.h"
#include "AtlasCatalog.h"
#include "ContactSheet.h"
#include "Fonts.h"
#include "RobotNames.h"

// Fontconfig and Pango keep their font data until the process ends; the leak checker of
// sanitized builds would report it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

std::map<std::string, std::string> readOptions(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) {
        options[argv[i]] = argv[i + 1];
    }
    return options;
}

// Draws and writes the atlases on all cores; an atlas that fails keeps its reason in `error`.
std::vector<BuiltAtlas> buildAll(const std::vector<AtlasPlan>& plans, const std::string& out) {
    std::vector<BuiltAtlas> built(plans.size());
    std::atomic<size_t> next{0};
    const unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(),
                                                             static_cast<unsigned>(plans.size())));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (size_t i = next++; i < plans.size(); i = next++) {
                built[i] = AtlasBuilder::build(plans[i]);
                if (built[i].error.empty()) {
                    AtlasBuilder::write(built[i], out, built[i].error);
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return built;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options = readOptions(argc, argv);
    const std::string out = options["--out"];
    if (out.empty() || options["--robots"].empty()) {
        std::fprintf(stderr,
                     "usage: %s --out DIR --robots robots.csv --rounded-font FILE "
                     "--display-font FILE [--sheet FILE.png]\n",
                     argv[0]);
        return 2;
    }
    for (const char* font : {"--rounded-font", "--display-font"}) {
        if (!Fonts::registerFile(options[font])) {
            std::fprintf(stderr, "cannot load the font %s\n", options[font].c_str());
            return 1;
        }
    }
    const RobotNames names = RobotNames::load(options["--robots"]);
    if (names.size() == 0) {
        std::fprintf(stderr, "no robot names in %s\n", options["--robots"].c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);
    std::vector<BuiltAtlas> atlases = buildAll(AtlasCatalog::atlases(names), out);
    int failures = 0;
    long texturePixels = 0;
    for (const BuiltAtlas& atlas : atlases) {
        if (!atlas.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", atlas.name.c_str(), atlas.error.c_str());
            ++failures;
            continue;
        }
        texturePixels += static_cast<long>(cairo_image_surface_get_width(atlas.page.get())) *
                         cairo_image_surface_get_height(atlas.page.get());
    }
    if (failures == 0 && !options["--sheet"].empty() &&
        !ContactSheet::write(atlases, options["--sheet"])) {
        std::fprintf(stderr, "cannot write %s\n", options["--sheet"].c_str());
        ++failures;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu atlases, %.1f MiB of texture memory, %.2f s\n", atlases.size(),
                texturePixels * 4 / 1048576.0, seconds);
    return failures == 0 ? 0 : 1;
}
