/*
 * Builds a crowded scene for benchmarking: a scaled backdrop, 300 rotated, slightly transparent
 * sprites cut from one sheet, and 40 text labels. All nodes are created in the constructor; a step
 * then only turns the sprites collected in `turning_` and neither adds nor removes nodes.
 */
#include "BusyNodeScene.h"

#include <random>
#include <string>

#include "BusyScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Label.h"
#include "engine/text/TextRenderer.h"

namespace bench {

using namespace engine;

BusyNodeScene::BusyNodeScene() : scene_(Scene::create()) {
    Renderer* renderer = Renderer::current();
    RefPtr<SpriteFrame> backdrop =
        SpriteFrame::create(renderer->createTexture(Image(375, 667, Color(40, 60, 90))));
    Sprite* background = Sprite::createWithFrame(backdrop.get());
    background->setAnchorPoint(Point(0, 0));
    background->setScale(2.0f);
    scene_->addChild(background);

    RefPtr<Texture> sheet = renderer->createTexture(busyAtlasPicture());
    // The fixed seed gives every run of the same build the same layout, so that timings can be
    // compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(40, 710);
    std::uniform_real_distribution<float> y(40, 1294);
    for (int i = 0; i < 300; ++i) {
        // The sheet is used as 6 by 6 cells, 80 apart, and reused after 36 sprites: sprite 43
        // takes cell 7, whose 75 by 75 rectangle starts at (80, 80).
        int cell = i % 36;
        const int row = cell / 6;
        Rect rect((cell % 6) * 80.0f, row * 80.0f, 75, 75);
        RefPtr<SpriteFrame> frame = SpriteFrame::create(sheet, rect, false, Point(), rect.size);
        Sprite* sprite = Sprite::createWithFrame(frame.get());
        sprite->setPosition(x(random), y(random));
        sprite->setRotation(static_cast<float>(i * 7 % 360));
        sprite->setOpacity(220);
        scene_->addChild(sprite);
        // Every third sprite turns, 100 in all; the others keep their angle.
        if (i % 3 == 0) {
            turning_.push_back(sprite);
        }
    }
    // Texts share pages, as the game has them from launch on.
    TextRenderer::shared().setPacking(true);
    for (int i = 0; i < 40; ++i) {
        // The multiplied index makes each label's text different from the others.
        Label* label = Label::create("スコア " + std::to_string(i * 37),
                                     "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf", 28);
        label->setTextColor(Color(131, 131, 131));
        label->setPosition(x(random), y(random));
        scene_->addChild(label);
    }
    AutoreleasePool::shared().drain();
}

void BusyNodeScene::step() {
    for (Sprite* sprite : turning_) {
        // Adds to the current angle, so the sprites keep the different angles they started with.
        sprite->setRotation(sprite->rotation() + 3.0f);
    }
}

}  // namespace bench
