#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/text/TextStyle.h"

namespace engine {

// A text drawn with a TrueType or OpenType font (through the TextRenderer): font file, size,
// colour, optional outline, alignment, a maximum line width or fixed dimensions, and explicit
// "\n" line breaks.
//
// The text is drawn again only when the text or the style changed, at the latest when the label
// is drawn or its content size is asked for. The content size is the drawn text's size (the
// dimensions, when they are fixed), measured from the real font with any renderer, the null one
// included. The text colour is part of the drawn picture; the node colour (`setColor`) tints it
// further, and opacity cascades as for any node. The anchor starts at the centre.
class Label : public Node {
  public:
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         Size dimensions = Size(), TextAlign horizontal = TextAlign::Left,
                         VerticalAlign vertical = VerticalAlign::Top);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);

    void setFontFile(const std::string& fontFile);
    void setFontSize(float size);
    void setTextColor(Color color);
    Color textColor() const { return style_.color; }
    // Outline of `width` units around every glyph; a width of 0 removes it.
    void enableOutline(Color color, float width);
    void disableOutline() { enableOutline(style_.outlineColor, 0); }
    void setHorizontalAlignment(TextAlign align);
    void setVerticalAlignment(VerticalAlign align);
    void setMaxLineWidth(float width);
    void setDimensions(Size dimensions);

    Size contentSize() const override;
    // The size comes from the text; setting it has no effect.
    void setContentSize(Size) override {}

    // How often the text has been drawn (for tests of the caching).
    int renderCount() const { return renderCount_; }
    std::string description() const override;

  protected:
    Label();
    void draw(RenderQueue& queue, const Transform& toScene, Color color) override;

  private:
    void markChanged();
    void renderIfChanged() const;

    std::string text_;
    TextStyle style_;
    // The drawn text: its place on a texture (a whole texture, or a part of a shared page).
    mutable RefPtr<SpriteFrame> frame_;
    mutable Size size_;
    mutable bool changed_ = true;
    // The text renderer's scale when the picture was made; a new scale (a resized window) redraws.
    mutable float renderedScale_ = 0.0f;
    mutable int renderCount_ = 0;
};

}  // namespace engine
