/*
 * Measures styled text and draws it into textures. Measuring and rendering share the same first
 * steps: the style is resolved to open faces at the current scale, then the text is broken into
 * lines and laid out in pixels; rendering goes on to draw the lines on a canvas and hands it to
 * the atlas or to a texture of its own. Line breaking, layout and drawing all take their widths
 * from the same per-run measurement, so they have to change together. SDL_ttf, the faces and the
 * fallback lookup are obtained on first use and kept, failures included.
 */
#include "engine/text/TextRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "engine/base/StartTrace.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/TtfLibrary.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextAtlas.h"
#ifndef __EMSCRIPTEN__
#include "engine/sdl/FontconfigLibrary.h"
#endif

namespace engine {

namespace {

// A face that can draw Japanese, asked of fontconfig once. A private configuration is loaded
// and freed again, so the lookup leaves nothing of fontconfig behind. The browser has no
// system faces: only the packaged ones.
std::string findFallbackFace() {
    // Stays empty on every path that finds no face; open() turns an empty path into a null face.
    std::string file;
#ifdef __EMSCRIPTEN__
    return file;
#else
    const FontconfigLibrary* fc = FontconfigLibrary::shared();
    if (!fc) {
        std::fprintf(stderr, "warning: no fallback face: fontconfig cannot be opened: %s\n",
                     SDL_GetError());
        return file;
    }
    FcConfig* config = fc->InitLoadConfigAndFonts();
    if (!config) {
        return file;
    }
    FcPattern* pattern = fc->NameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    // Both substitutions have to be made on the pattern before FontMatch, which expects a
    // completed one.
    fc->ConfigSubstitute(config, pattern, FcMatchPattern);
    fc->DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->FontMatch(config, pattern, &result);
    FcChar8* path = nullptr;
    if (match && fc->PatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed below.
        file = reinterpret_cast<const char*>(path);
    }
    if (match) {
        fc->PatternDestroy(match);
    }
    fc->PatternDestroy(pattern);
    fc->ConfigDestroy(config);
    return file;
#endif
}

// SDL_ttf, opened and started when the first face is asked for; nullptr, with one warning, when
// it cannot be: then every text measures empty and draws nothing, and the game goes on.
const TtfLibrary* startedTtf() {
    const TtfLibrary* ttf = TtfLibrary::shared();
    // Init runs only when the library is not started yet; a failure is treated like a library that
    // could not be opened.
    if (ttf && ttf->WasInit() <= 0 && ttf->Init() != 0) {
        ttf = nullptr;
    }
    if (!ttf) {
        std::fprintf(stderr, "warning: no text: SDL_ttf cannot be started: %s\n", SDL_GetError());
    }
    StartTrace::mark(ttf ? "SDL_ttf opened" : "SDL_ttf missing");
    return ttf;
}

// Reads the code point at `i`, which must be below text.size(), and moves `i` past it. Unlike the
// line breaker's decoder it does not check continuation bytes, and a bad lead byte counts as one
// character. It advances by at least one byte, so loops over a text end, and the clamp keeps `i`
// inside a text cut off in mid-sequence.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 1;
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    for (int k = 1; k < length && i + k < text.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i = std::min(text.size(), i + length);
    return code;
}

// Straight-alpha "over": `source` (RGBA32) laid onto `target` with its top-left at (x, y).
void drawOver(Image& target, SDL_Surface* source, int x, int y) {
    SDL_LockSurface(source);
    for (int row = 0; row < source->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= target.height()) {
            continue;
        }
        // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
        const auto* src = static_cast<const Uint8*>(source->pixels) + row * source->pitch;
        for (int col = 0; col < source->w; ++col) {
            int tx = x + col;
            const Uint8* s = src + col * 4;
            // Skipping fully transparent source pixels also keeps outA above zero for the division
            // in `mix`.
            if (tx < 0 || tx >= target.width() || s[3] == 0) {
                continue;
            }
            Color d = target.pixel(tx, ty);
            float sa = s[3] / 255.0f;
            float da = d.a / 255.0f;
            // White at alpha 128 over opaque black: sa is about 0.502, outA is 1, and each channel
            // becomes 255 * 0.502, rounded to 128.
            float outA = sa + da * (1.0f - sa);
            auto mix = [&](Uint8 sc, Uint8 dc) {
                return static_cast<Uint8>(std::lround((sc * sa + dc * da * (1.0f - sa)) / outA));
            };
            target.setPixel(tx, ty,
                            Color(mix(s[0], d.r), mix(s[1], d.g), mix(s[2], d.b),
                                  static_cast<Uint8>(std::lround(outA * 255.0f))));
        }
    }
    SDL_UnlockSurface(source);
}

// A stretch of one line drawn with a single face: the fallback face when `fallback` is set,
// otherwise the main one.
struct Run {
    std::string text;
    bool fallback;
};

// Fixed dimensions are reported as given, not as the pixels they were rounded up to.
Size unitsOf(int width, int height, const TextStyle& style, float scale) {
    // Pixels go back to style units by dividing by the scale: 101 pixels at scale 2 are 50.5
    // units. A fixed width of 50.3 at scale 2 takes 101 pixels but is still reported as 50.3.
    return {style.dimensions.width > 0 ? style.dimensions.width : width / scale,
            style.dimensions.height > 0 ? style.dimensions.height : height / scale};
}

}  // namespace

struct TextRenderer::Impl {
    // Pixels per style unit. It must stay above zero, because sizes are divided by it.
    float scale = 1.0f;
    bool packing = false;
    TextAtlas atlas;
    // Unset means not tried yet, while a null pointer inside means tried and failed, so the start
    // and its warning are not repeated.
    std::optional<const TtfLibrary*> ttf;  // asked for with the first face
    // An empty string inside means the search ran and found nothing; it is not run again.
    std::optional<std::string> fallbackFile;
    // Owns the open faces. A null value records a face that could not be opened.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // (file, pixels, outline)
    std::set<std::string> reportedFonts;

    // Faces are closed before Quit, because they need the running library to be freed.
    ~Impl() {
        close();
        if (ttf && *ttf) {
            (*ttf)->Quit();
        }
    }

    void close() {
        for (auto& [key, font] : fonts) {
            // A non-null face can only have come from a loaded library, so `*ttf` is usable here.
            if (font) {
                (*ttf)->CloseFont(font);
            }
        }
        fonts.clear();
    }

    const TtfLibrary* library() {
        if (!ttf) {
            ttf = startedTtf();
        }
        return *ttf;
    }

    const std::string& fallback() {
        if (!fallbackFile) {
            fallbackFile = findFallbackFace();
            StartTrace::mark("fallback face found");
        }
        return *fallbackFile;
    }

    // Gives the cached face for this file, pixel size and outline, opening it on first request.
    // The returned pointer belongs to the cache and must not be closed by the caller. It is null
    // for an empty path, a missing library or a failed open.
    TTF_Font* open(const std::string& path, int pixels, int outline) {
        auto key = std::make_tuple(path, pixels, outline);
        auto found = fonts.find(key);
        if (found != fonts.end()) {
            return found->second;
        }
        const TtfLibrary* lib = library();
        TTF_Font* font = path.empty() || !lib ? nullptr : lib->OpenFont(path.c_str(), pixels);
        if (font) {
            lib->SetFontHinting(font, TTF_HINTING_LIGHT);
            // The outline is a setting of the font object itself, so a plain and an outlined face
            // have to be two objects; that is why the outline is part of the key.
            lib->SetFontOutline(font, outline);
        }
        // Failures are stored as well, which keeps a broken file from being opened again for each
        // text.
        fonts[key] = font;
        StartTrace::mark("font " + path.substr(path.rfind('/') + 1) + " " + std::to_string(pixels));
        return font;
    }

    // The face a style asks for, or the fallback face (with one warning per file).
    std::string facePath(const std::string& fontFile) {
        std::string path = fontFile.empty() ? "" : Files::shared().fullPath(fontFile);
        // This open only tests that the file works. The result stays in the cache, so the test
        // costs one open per file, whatever sizes are used later.
        if (!path.empty() && open(path, 12, 0)) {
            return path;
        }
        // insert() reports true only the first time a name is added, which limits the warning to
        // one per name.
        if (reportedFonts.insert(fontFile).second) {
            std::fprintf(stderr, "warning: font \"%s\" %s, using \"%s\"\n", fontFile.c_str(),
                         path.empty() ? "not found" : "cannot be opened", fallback().c_str());
        }
        return fallback();
    }

    // The faces of one style and the library that draws them (null only when every face is).
    struct Faces {
        const TtfLibrary* ttf = nullptr;
        TTF_Font* main = nullptr;
        TTF_Font* fallback = nullptr;
        TTF_Font* mainOutline = nullptr;
        TTF_Font* fallbackOutline = nullptr;
        // In pixels; 0 means no outline, and then the two outline faces stay null.
        int outline = 0;
    };

    // Resolves a style to faces at the current scale. Without a library every face is null, and
    // the functions below then give zero widths and heights instead of calling into it.
    Faces faces(const TextStyle& style) {
        Faces f;
        f.ttf = library();
        // Rounded to whole pixels but never below 1: size 15 at scale 1.5 is 22.5 and opens at 23.
        int pixels = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
        f.outline = style.outlineWidth > 0
                        ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale)))
                        : 0;
        std::string mainPath = facePath(style.fontFile);
        f.main = open(mainPath, pixels, 0);
        f.fallback = open(fallback(), pixels, 0);
        // With main and fallback now the same pointer, runs() sees that there is nothing to choose
        // and skips its glyph lookups.
        if (!f.main) {
            f.main = f.fallback;
        }
        if (f.outline > 0) {
            f.mainOutline = open(mainPath, pixels, f.outline);
            f.fallbackOutline = open(fallback(), pixels, f.outline);
            if (!f.mainOutline) {
                f.mainOutline = f.fallbackOutline;
            }
        }
        return f;
    }

    // Splits a line into runs the main face can draw and runs it lacks glyphs for.
    static std::vector<Run> runs(const std::string& line, const Faces& f) {
        std::vector<Run> out;
        std::size_t i = 0;
        while (i < line.size()) {
            std::size_t start = i;
            char32_t code = nextCodePoint(line, i);
            // The order of the tests matters: a non-null fallback proves that a library exists and
            // that `main` is set, so the lookups after it are sound. A character that neither face
            // has stays with the main face.
            bool useFallback = f.fallback && f.main != f.fallback &&
                               !f.ttf->GlyphIsProvided32(f.main, static_cast<Uint32>(code)) &&
                               f.ttf->GlyphIsProvided32(f.fallback, static_cast<Uint32>(code));
            // A new run starts only where the face changes. If the main face lacks kanji and the
            // fallback has them, "ab漢字c" becomes three runs: "ab", "漢字" and "c".
            if (out.empty() || out.back().fallback != useFallback) {
                out.push_back({"", useFallback});
            }
            out.back().text.append(line, start, i - start);
        }
        return out;
    }

    // Measured with the plain face even when there is an outline; lineWidth() adds the outline for
    // the line as a whole.
    static int runWidth(const Run& run, const Faces& f) {
        TTF_Font* font = run.fallback ? f.fallback : f.main;
        int width = 0;
        int height = 0;
        if (font && !run.text.empty()) {
            f.ttf->SizeUTF8(font, run.text.c_str(), &width, &height);
        }
        return width;
    }

    static int lineWidth(const std::string& line, const Faces& f) {
        int width = 0;
        for (const Run& run : runs(line, f)) {
            width += runWidth(run, f);
        }
        // The outline counts once at each end of the line, not per run: runs of 40 and 25 pixels
        // with an outline of 2 give 69.
        return width + 2 * f.outline;
    }

    static int lineHeight(const Faces& f) {
        return (f.main ? f.ttf->FontLineSkip(f.main) : 0) + 2 * f.outline;
    }

    struct Layout {
        std::vector<std::string> lines;
        // Runs parallel to `lines`; draw() aligns each line by its entry here.
        std::vector<int> widths;
        int width = 0;   // pixels
        int height = 0;  // pixels
        // Distance from one line's top to the next in pixels, with the outline above and below
        // included.
        int lineHeight = 0;
    };

    Layout layout(const std::string& utf8, const TextStyle& style, const Faces& f) {
        Layout l;
        // A fixed width takes precedence over maxLineWidth. With neither, the limit is 0 and lines
        // end only at newlines.
        float limitUnits = style.dimensions.width > 0 ? style.dimensions.width : style.maxLineWidth;
        float limit = limitUnits > 0 ? limitUnits * scale : 0.0f;
        l.lines = LineBreaker::breakLines(utf8, limit, [&](const std::string& piece) {
            return static_cast<float>(lineWidth(piece, f));
        });
        l.lineHeight = lineHeight(f);
        for (const std::string& line : l.lines) {
            // An empty line counts as 0 wide, without the outline margin that lineWidth() would
            // add.
            l.widths.push_back(line.empty() ? 0 : lineWidth(line, f));
            l.width = std::max(l.width, l.widths.back());
        }
        l.height = l.lineHeight * static_cast<int>(l.lines.size());
        // Fixed dimensions replace the measured ones. Rounding up keeps the canvas at least as
        // wide as the unrounded limit the lines were broken to. Lines beyond a fixed height stay
        // in the layout and are clipped in draw().
        if (style.dimensions.width > 0) {
            l.width = static_cast<int>(std::ceil(style.dimensions.width * scale));
        }
        if (style.dimensions.height > 0) {
            l.height = static_cast<int>(std::ceil(style.dimensions.height * scale));
        }
        return l;
    }

    // Draws the runs from left to right with (x, y) as the top-left corner of the line, outline
    // included.
    void drawLine(Image& canvas, const std::string& line, int x, int y, const TextStyle& style,
                  const Faces& f) {
        int penX = x;
        for (const Run& run : runs(line, f)) {
            TTF_Font* face = run.fallback ? f.fallback : f.main;
            TTF_Font* outlineFace = run.fallback ? f.fallbackOutline : f.mainOutline;
            // The outline goes down first so that the fill covers its inner part. The outlined
            // picture reaches `outline` pixels further on every side, so the fill is moved right
            // and down by that amount to sit in its middle.
            if (f.outline > 0 && outlineFace) {
                SDL_Color c{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
                            style.outlineColor.a};
                blit(canvas, f.ttf->RenderUTF8_Blended(outlineFace, run.text.c_str(), c), penX, y);
            }
            SDL_Color c{style.color.r, style.color.g, style.color.b, style.color.a};
            if (face) {
                blit(canvas, f.ttf->RenderUTF8_Blended(face, run.text.c_str(), c), penX + f.outline,
                     y + f.outline);
            }
            // Advancing by the same width that lineWidth() sums keeps the drawn line as long as
            // the layout assumed.
            penX += runWidth(run, f);
        }
    }

    // Takes ownership of `rendered` and frees it whether or not the conversion succeeds. A null
    // surface, as from a failed render, is skipped.
    static void blit(Image& canvas, SDL_Surface* rendered, int x, int y) {
        if (!rendered) {
            return;
        }
        // drawOver() reads four bytes per pixel in the order r, g, b, a, which is what this format
        // guarantees.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba) {
            drawOver(canvas, rgba, x, y);
            SDL_FreeSurface(rgba);
        }
    }

    Image draw(const Layout& l, const TextStyle& style, const Faces& f) {
        Image canvas(l.width, l.height);
        int blockHeight = l.lineHeight * static_cast<int>(l.lines.size());
        int top = 0;
        // `top` turns negative when the block is taller than the canvas: four lines of 20 in a
        // height of 50 give -15 centred and -30 at the bottom.
        if (style.vertical == VerticalAlign::Center) {
            top = (l.height - blockHeight) / 2;
        } else if (style.vertical == VerticalAlign::Bottom) {
            top = l.height - blockHeight;
        }
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            int y = top + static_cast<int>(i) * l.lineHeight;
            // Lines entirely outside the canvas are skipped; partly visible ones are drawn and
            // drawOver() clips them. With a top of -30 and lines of 20, the first line is skipped
            // and the second, at -10, shows its lower half.
            if (l.lines[i].empty() || y >= l.height || y + l.lineHeight <= 0) {
                continue;
            }
            int x = 0;
            if (style.horizontal == TextAlign::Center) {
                x = (l.width - l.widths[i]) / 2;
            } else if (style.horizontal == TextAlign::Right) {
                x = l.width - l.widths[i];
            }
            drawLine(canvas, l.lines[i], x, y, style, f);
        }
        return canvas;
    }
};

TextRenderer& TextRenderer::shared() {
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}

// Defined here because destroying `impl_` needs the complete Impl type.
TextRenderer::~TextRenderer() = default;

void TextRenderer::setContentScale(float scale) {
    // Zero and negative scales are ignored, which protects the division in unitsOf(). Open faces
    // need no reset: they are keyed by pixel size, so a new scale simply asks for other entries.
    if (scale > 0 && scale != impl_->scale) {
        impl_->scale = scale;
    }
}

float TextRenderer::contentScale() const {
    return impl_->scale;
}

// Affects later render() calls; frames already handed out stay as they are.
void TextRenderer::setPacking(bool packing) {
    impl_->packing = packing;
}

bool TextRenderer::packing() const {
    return impl_->packing;
}

// Does the slow first-use work ahead of the first text: starting SDL_ttf and searching for the
// fallback face. Both results are kept, so calling it again repeats neither.
void TextRenderer::prepare() {
    if (impl_->library()) {
        impl_->fallback();
    }
}

// Needs no renderer, and takes the same path as render(), so both report the same size for the
// same text, style and scale.
Size TextRenderer::measure(const std::string& utf8, const TextStyle& style) {
    Impl::Faces faces = impl_->faces(style);
    Impl::Layout layout = impl_->layout(utf8, style, faces);
    return unitsOf(layout.width, layout.height, style, impl_->scale);
}

RenderedText TextRenderer::render(const std::string& utf8, const TextStyle& style) {
    Impl::Faces faces = impl_->faces(style);
    Impl::Layout layout = impl_->layout(utf8, style, faces);
    RenderedText result;
    result.size = unitsOf(layout.width, layout.height, style, impl_->scale);
    Renderer* renderer = Renderer::current();
    // The size is already filled in, so a caller can still lay out a text that has nothing to
    // draw. An empty text without a fixed width ends here, its width being 0.
    if (!renderer || layout.width <= 0 || layout.height <= 0) {
        return result;
    }
    // Without pixels to keep, the size is all a texture needs.
    auto* null = dynamic_cast<NullRenderer*>(renderer);
    std::optional<Image> pixels;
    if (!null) {
        pixels = impl_->draw(layout, style, faces);
    }
    if (impl_->packing) {
        // The atlas may return nothing, for example for a picture larger than a page; the text
        // then gets its own texture below.
        result.frame = impl_->atlas.add(layout.width, layout.height, pixels ? &*pixels : nullptr);
    }
    if (result.frame) {
        // This is the whole shared page; the frame holds the rectangle of this text on it.
        result.texture = result.frame->texture();
        return result;
    }
    // `pixels` is filled exactly when `null` is not set, so dereferencing it in the second branch
    // is valid.
    result.texture = null ? null->createSizedTexture(layout.width, layout.height)
                          : renderer->createTexture(*pixels);
    result.frame = SpriteFrame::create(result.texture);
    return result;
}

}  // namespace engine
