#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A solid rectangle of one colour, by default as large as the Runtime's visible area, with its
// bottom-left corner at its position (anchor (0, 0)). The colour's alpha becomes the node's
// opacity, so fades work on it as on any node; colour and opacity are the fill's alone and are
// not passed on, so a transparent layer (0, 0, 0, 0) still shows its children as they are.
class ColorLayer : public Node {
  public:
    static ColorLayer* create(Color color);
    static ColorLayer* create(Color color, float width, float height);

    // Sets up an already made layer (derived layers call it from their own set-up); false only
    // for a size that is not a number.
    bool initWithColor(Color color);
    bool initWithColor(Color color, float width, float height);

    std::string description() const override;

  protected:
    ColorLayer();
    void draw(RenderQueue& queue, const Transform& toScene, Color color) override;
};

}  // namespace engine
