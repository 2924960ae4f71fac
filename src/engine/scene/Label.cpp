/*
 * Makes the picture of a text lazily: setters store their value and raise a flag, and the next
 * contentSize or draw call has the TextRenderer make the picture, which is then reused. The
 * single-property setters edit a copy of the style and pass it to setStyle, whose comparison
 * spares a redraw for equal values. A new style property must therefore take part in TextStyle's
 * equality.
 */
#include "engine/scene/Label.h"

#include "engine/render/RenderQueue.h"
#include "engine/text/TextRenderer.h"

namespace engine {

Label::Label() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

// The fields are written directly, without markChanged, because changed_ starts out true. The
// label is autoreleased, so the caller must retain it or add it to a parent to keep it.
Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     Size dimensions, TextAlign horizontal, VerticalAlign vertical) {
    auto* label = new Label();
    label->text_ = text;
    label->style_.fontFile = fontFile;
    label->style_.fontSize = fontSize;
    label->style_.dimensions = dimensions;
    label->style_.horizontal = horizontal;
    label->style_.vertical = vertical;
    label->autorelease();
    return label;
}

void Label::setText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        markChanged();
    }
}

void Label::setStyle(const TextStyle& style) {
    if (!(style == style_)) {
        style_ = style;
        markChanged();
    }
}

void Label::setFontFile(const std::string& fontFile) {
    TextStyle style = style_;
    style.fontFile = fontFile;
    setStyle(style);
}

void Label::setFontSize(float size) {
    TextStyle style = style_;
    style.fontSize = size;
    setStyle(style);
}

void Label::setTextColor(Color color) {
    TextStyle style = style_;
    style.color = color;
    setStyle(style);
}

void Label::enableOutline(Color color, float width) {
    TextStyle style = style_;
    style.outlineColor = color;
    style.outlineWidth = width < 0 ? 0 : width;
    setStyle(style);
}

void Label::setHorizontalAlignment(TextAlign align) {
    TextStyle style = style_;
    style.horizontal = align;
    setStyle(style);
}

void Label::setVerticalAlignment(VerticalAlign align) {
    TextStyle style = style_;
    style.vertical = align;
    setStyle(style);
}

void Label::setMaxLineWidth(float width) {
    TextStyle style = style_;
    style.maxLineWidth = width;
    setStyle(style);
}

void Label::setDimensions(Size dimensions) {
    TextStyle style = style_;
    style.dimensions = dimensions;
    setStyle(style);
}

void Label::markChanged() {
    changed_ = true;
}

// Const because contentSize, itself const, has to call it; that is why the cached picture is
// mutable.
void Label::renderIfChanged() const {
    const float scale = TextRenderer::shared().contentScale();
    if (!changed_ && renderedScale_ == scale) {
        return;
    }
    changed_ = false;
    renderedScale_ = scale;
    ++renderCount_;
    RenderedText rendered = TextRenderer::shared().render(text_, style_);
    frame_ = rendered.frame;
    // A bare texture is wrapped in a frame, so draw handles both kinds of result alike. With
    // neither, frame_ stays null and draw adds nothing.
    if (!frame_ && rendered.texture) {
        frame_ = SpriteFrame::create(rendered.texture);
    }
    size_ = rendered.size;
}

Size Label::contentSize() const {
    renderIfChanged();
    return size_;
}

void Label::draw(RenderQueue& queue, const Transform& toScene, Color color) {
    renderIfChanged();
    if (!frame_ || color.a == 0) {
        return;
    }
    // The picture has contentScale pixels per unit; the label covers its size in units.
    Size pixels = frame_->originalSize();
    Transform toUnits;
    // A picture 200 pixels wide for a label 100 units wide gives 0.5. An empty picture gets 1,
    // which avoids a division by zero.
    toUnits.a = pixels.width > 0 ? size_.width / pixels.width : 1.0f;
    toUnits.d = pixels.height > 0 ? size_.height / pixels.height : 1.0f;
    Vertex corners[4];
    frame_->corners(toUnits.then(toScene), color, corners);
    queue.addQuad(frame_->texture(), corners);
}

std::string Label::description() const {
    return Node::description() + " text=\"" + text_ + "\"";
}

}  // namespace engine
