#pragma once

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/text/TextStyle.h"

namespace engine {

// A drawn text: the size it covers in design units and its picture, which has size *
// contentScale pixels (rounded up). Draw `frame`: it is the whole of `texture`, or, with packing
// on, the text's place on a shared page (then `texture` is that page).
struct RenderedText {
    RefPtr<Texture> texture;
    Size size;
    RefPtr<SpriteFrame> frame;
};

// Turns text into textures with SDL2_ttf: shaping, outlines, the LineBreaker's lines and the
// style's alignment. Font files are looked up through Files (the "fonts" search path); open faces
// are kept by (file, pixel size). Glyphs the chosen face lacks are drawn with a fallback face
// found through fontconfig (a Japanese-capable face), run by run; a font file that cannot be
// found or opened is replaced by that face, with one warning line per file.
//
// Textures are made by the current Renderer; with the NullRenderer they carry only their size,
// which is still measured from the real font. Labels keep what they get and ask again only when
// their text or style changes; this class caches no drawn text.
class TextRenderer {
  public:
    static TextRenderer& shared();

    // Pixels per design unit at which text is rasterised (the View's contentScale()).
    void setContentScale(float scale);
    float contentScale() const;
    // Packing puts every text on shared pages (TextAtlas), so neighbouring labels draw in one
    // batch; off by default. Texts too large for a page still get a texture of their own.
    void setPacking(bool packing);
    bool packing() const;

    // Opens the text libraries and finds the fallback face, which the first text measured or
    // drawn does otherwise (about 10 ms): for a frame in which nothing moves, ahead of the first
    // screen with text.
    void prepare();

    RenderedText render(const std::string& utf8, const TextStyle& style);
    // Size in design units that render() would report, without making a texture.
    Size measure(const std::string& utf8, const TextStyle& style);

    ~TextRenderer();

  private:
    TextRenderer();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
