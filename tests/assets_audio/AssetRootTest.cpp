// What the build put into the asset root: every sound as a real MP3 that decodes to the
// rendered length without clipping, and the two fonts with their licences, the Japanese face
// covering every character the game shows.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "synth/SoundCatalog.h"
#include "synth/WavFile.h"

namespace {

namespace fs = std::filesystem;

// A variable that is unset and one set to the empty string both give `builtIn`, so clearing the
// variable in a shell is enough to return to the build's own path. The path is not checked here:
// callers have to find out whether it exists.
fs::path fromEnvironment(const char* variable, const char* builtIn) {
    const char* value = std::getenv(variable);
    return value == nullptr || *value == '\0' ? fs::path(builtIn) : fs::path(value);
}

// Binary mode keeps the bytes as they are on disk, which the MP3 check depends on. A file that
// cannot be opened gives an empty string instead of an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Accepts either a leading ID3 tag or an MPEG frame sync, which is eleven set bits: a whole 0xFF
// byte and the top three bits of the next. For 0xFF 0xFB, 0xFB & 0xE0 is 0xE0, so it passes. The
// casts matter where char is signed, as 0xFF would then compare as -1.
bool looksLikeMp3(const std::string& bytes) {
    if (bytes.size() < 4) {
        return false;
    }
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    return bytes.starts_with("ID3") || (b0 == 0xFF && (b1 & 0xE0) == 0xE0);
}

// Code points of a UTF-8 text; malformed bytes are skipped.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length: 0xE3 >> 4 is 0xE, so three bytes. A
        // continuation byte (0x80 to 0xBF) fits no case and gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Stepping one byte on keeps the loop moving past a bad lead byte, and a sequence cut
        // short by the end of the text is never read beyond it.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            ++i;
            continue;
        }
        // The shifted mask strips the length bits from the lead byte: 0x1F, 0x0F or 0x07 for two,
        // three or four bytes. Each further byte adds six bits, so E3 81 82 goes 0x3, 0xC1,
        // 0x3042.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            cp = (cp << 6) |
                 (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        result.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

// The contents of the string literals of a C++ source (comments are not shown to anyone).
std::string stringLiterals(const std::string& source) {
    // One pass with a single state, so that a quote inside a comment opens no literal and a //
    // inside a literal starts no comment. Character literals are collected like strings.
    enum class State { Code, String, Char, LineComment, BlockComment } state = State::Code;
    std::string literals;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        switch (state) {
            case State::Code:
                if (c == '/' && next == '/') {
                    state = State::LineComment;
                } else if (c == '/' && next == '*') {
                    state = State::BlockComment;
                } else if (c == '"') {
                    state = State::String;
                } else if (c == '\'') {
                    state = State::Char;
                }
                break;
            case State::String:
            case State::Char:
                if (c == '\\') {
                    // Skips the escaped character as well, so an escaped quote does not close the
                    // literal. Neither the backslash nor the character after it is collected.
                    ++i;
                } else if ((c == '"' && state == State::String) ||
                           (c == '\'' && state == State::Char) || c == '\n') {
                    // A line end closes the literal too. The apostrophe of a number such as 1'000
                    // looks like an opening quote here, and this limits its effect to the rest of
                    // that line.
                    state = State::Code;
                    literals += '\n';
                } else {
                    literals += c;
                }
                break;
            case State::LineComment:
                state = c == '\n' ? State::Code : state;
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    state = State::Code;
                    // Steps over the closing slash, which could otherwise pair with a following
                    // character and open another comment.
                    ++i;
                }
                break;
        }
    }
    return literals;
}

// Every character other than ASCII that the game can show: the string literals of the game's
// layers and its data tables.
std::set<char32_t> charactersShownToThePlayer(const fs::path& sourceDir) {
    std::set<char32_t> shown;
    auto collect = [&](const std::string& text) {
        for (char32_t cp : codePoints(text)) {
            // ASCII is left to the Latin text in the font test. The ideographic space (U+3000) and
            // the byte order mark (U+FEFF) have nothing to draw, so no glyph is asked for them.
            if (cp > 0x7F && cp != 0x3000 && cp != 0xFEFF) {
                shown.insert(cp);
            }
        }
    };
    // The engine's own tables (line-breaking rules and the like) are never shown as text.
    for (const char* layer : {"app", "game", "scenes", "platform"}) {
        const fs::path dir = sourceDir / "src" / layer;
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const auto& file : fs::recursive_directory_iterator(dir)) {
            const auto extension = file.path().extension();
            if (extension == ".cpp" || extension == ".h") {
                collect(stringLiterals(readFile(file.path())));
            }
        }
    }
    if (fs::is_directory(sourceDir / "assets" / "data")) {
        for (const auto& file : fs::directory_iterator(sourceDir / "assets" / "data")) {
            if (file.path().extension() == ".csv") {
                // Tables are taken whole, headers and all, since their text is not held in quoted
                // literals as it is in the sources.
                collect(readFile(file.path()));
            }
        }
    }
    return shown;
}

// Finds the asset root before each test. A fatal failure in SetUp makes GoogleTest skip the test
// body, so tests can use `assets_` without checking it again.
class AssetRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        assets_ = fromEnvironment("QUORVEL_ASSETS", QUORVEL_BUILT_ASSET_ROOT);
        ASSERT_TRUE(fs::is_directory(assets_)) << assets_ << " is not the built asset root";
    }

    fs::path assets_;
};

// Opens the mixer as 16-bit stereo at the synthesiser's own sample rate, with no format changes
// allowed. Loaded sounds are converted to that format, which is what makes their frame counts
// comparable with the renderings.
class DecodedSounds : public AssetRoot {
  protected:
    void SetUp() override {
        AssetRoot::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so its failure has to be
        // looked for here before going on.
        if (HasFatalFailure()) {
            return;
        }
        // Decoding needs no sound card: the dummy device is enough, wherever the test runs.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(
            Mix_OpenAudioDevice(synth::Buffer::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0)
            << Mix_GetError();
        Mix_Init(MIX_INIT_MP3);
    }

    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(AssetRoot, EverySoundIsAnMp3AndNoRenderingIsLeftBeside) {
    for (const synth::SoundEntry& entry : synth::SoundCatalog::all()) {
        const fs::path file = assets_ / "sounds" / (std::string(entry.name) + ".mp3");
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_TRUE(looksLikeMp3(readFile(file))) << file;
    }
    for (const auto& file : fs::directory_iterator(assets_ / "sounds")) {
        EXPECT_NE(file.path().extension(), ".wav") << file.path();
    }
}

TEST_F(DecodedSounds, DecodeToTheirRenderedLengthWithoutClipping) {
    const fs::path renderings(QUORVEL_SOUND_WAV_DIR);
    for (const synth::SoundEntry& entry : synth::SoundCatalog::all()) {
        const std::string name(entry.name);
        Mix_Chunk* chunk = Mix_LoadWAV((assets_ / "sounds" / (name + ".mp3")).c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        // `alen` counts bytes, and the samples of the two channels alternate. 400 bytes are 200
        // samples, or 100 frames. Mono sounds come out as stereo too, so halving is right for them
        // as well.
        const std::size_t count = chunk->alen / sizeof(std::int16_t);
        const std::size_t frames = count / 2;
        const std::size_t fullScale = static_cast<std::size_t>(std::count_if(
            samples, samples + count, [](std::int16_t s) { return s >= 32767 || s <= -32767; }));
        EXPECT_EQ(fullScale, 0u) << name << " clips";
        const auto wav = synth::WavFile::read((renderings / (name + ".wav")).string());
        // EXPECT and the check below, not ASSERT, so that a missing rendering still reaches the
        // call that frees the chunk.
        EXPECT_TRUE(wav.has_value()) << name << ": no rendering in " << renderings;
        if (wav) {
            // The encoder's delay and padding are trimmed on decoding: a loop that came back
            // longer or shorter would stutter at its loop point.
            EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(wav->frames()), 2.0)
                << name;
        }
        Mix_FreeChunk(chunk);
    }
}

TEST_F(AssetRoot, FontsAndTheirLicencesAreInstalledUnderTheGameNames) {
    for (const char* name : {"Makinas-Scrap-5.otf", "Impact.ttf", "NOTICE.md",
                             "licenses/Apache-2.0", "licenses/fonts-motoya-l-maruberi.copyright",
                             "licenses/fonts-yanone-kaffeesatz.copyright"}) {
        EXPECT_TRUE(fs::is_regular_file(assets_ / "fonts" / name)) << name;
        EXPECT_GT(fs::file_size(assets_ / "fonts" / name), 0u) << name;
    }
    // The names are searched for exactly as written, so rewording the notice means changing this
    // list too. An unreadable notice comes back empty and fails for each mention.
    const std::string notice = readFile(assets_ / "fonts" / "NOTICE.md");
    for (const char* mention : {"fonts-motoya-l-maruberi", "fonts-yanone-kaffeesatz",
                                "Apache License 2.0", "SIL Open Font License 1.1"}) {
        EXPECT_NE(notice.find(mention), std::string::npos) << mention;
    }
}

TEST_F(AssetRoot, FontsCoverEveryCharacterTheGameShows) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* rounded = TTF_OpenFont((assets_ / "fonts" / "Makinas-Scrap-5.otf").c_str(), 24);
    TTF_Font* display = TTF_OpenFont((assets_ / "fonts" / "Impact.ttf").c_str(), 24);
    ASSERT_NE(rounded, nullptr) << TTF_GetError();
    ASSERT_NE(display, nullptr) << TTF_GetError();

    // The check can tell a missing glyph: an emoji is in neither face.
    EXPECT_EQ(TTF_GlyphIsProvided32(rounded, 0x1F600), 0);

    const std::set<char32_t> shown = charactersShownToThePlayer(
        fromEnvironment("QUORVEL_SOURCE_DIR", QUORVEL_PROJECT_SOURCE_DIR));
    for (char32_t cp : shown) {
        // The call returns the glyph's index, with 0 for a missing one, so the test compares with
        // 0 and not with 1.
        EXPECT_NE(TTF_GlyphIsProvided32(rounded, cp), 0)
            << "Makinas-Scrap-5.otf lacks U+" << std::hex << static_cast<std::uint32_t>(cp);
    }
    // Puts the size of the set into the test report, so a passing run also shows how many
    // characters it covered.
    RecordProperty("characters_checked", static_cast<int>(shown.size()));

    // Numbers and the Latin texts set beside them ("SCORE: 12", "x 3", "1/4", "+1", "Best: 80").
    const std::string latin =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,:;+-x%/!?#()";
    // The display face is held to this text alone, while the rounded one must also cover the
    // characters collected above.
    for (char c : latin) {
        EXPECT_NE(TTF_GlyphIsProvided32(display, static_cast<Uint32>(c)), 0)
            << "Impact.ttf lacks '" << c << "'";
        EXPECT_NE(TTF_GlyphIsProvided32(rounded, static_cast<Uint32>(c)), 0)
            << "Makinas-Scrap-5.otf lacks '" << c << "'";
    }
    // Fonts have to be closed before TTF_Quit shuts the library down.
    TTF_CloseFont(rounded);
    TTF_CloseFont(display);
    TTF_Quit();
}

// "Score", "Days", "Best: 80" and "x 3" are set in Impact.ttf as written: a face of capitals
// alone would answer for the lower-case letters with its capitals, which this tells apart by
// their height.
TEST_F(AssetRoot, DisplayFaceDrawsLowerCaseAsLowerCase) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* display = TTF_OpenFont((assets_ / "fonts" / "Impact.ttf").c_str(), 48);
    ASSERT_NE(display, nullptr) << TTF_GetError();
    // Height of the glyph's top edge above the baseline, in pixels. If the metrics cannot be read
    // it stays 0 for both cases, and the strict comparison below then fails.
    const auto top = [display](char c) {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        TTF_GlyphMetrics32(display, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance);
        return maxY;
    };
    // These letters have no ascender, so their tops lie clearly below the capitals'. Letters such
    // as d or l reach about capital height and would not tell the cases apart. The tail of y does
    // not matter, as only the top is compared.
    for (char lower : std::string("coreaysx")) {
        const char upper = static_cast<char>(lower - 'a' + 'A');
        EXPECT_LT(top(lower), top(upper)) << "'" << lower << "' is drawn as '" << upper << "'";
    }
    TTF_CloseFont(display);
    TTF_Quit();
}

}  // namespace
