/*
 * Tries out the test harness itself: searching and printing a small scene tree, converting scene
 * points to view points, and the result of a capture when nothing can be read back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

TEST(HarnessTest, FindsNodesByTagAndTypeAndPrintsTheTree) {
    Harness harness;
    ColorLayer* layer = ColorLayer::create(Color(10, 20, 30, 255));
    harness.scene()->addChild(layer, 999, 1341);
    Sprite* solid = Sprite::create();
    solid->setTextureRect(Rect(0, 0, 5, 5));
    layer->addChild(solid, 0, 7);
    layer->addChild(Label::create("得点", "Impact.ttf", 20));

    EXPECT_EQ(harness.findByTag(1341), layer);
    EXPECT_EQ(harness.findByTag(7), solid);
    EXPECT_EQ(harness.findByTag(8), nullptr);
    EXPECT_EQ(harness.findAll<Sprite>().size(), 1u);
    EXPECT_NE(harness.findFirst<Label>(), nullptr);
    // The scene itself counts too: scene, layer, sprite and label make four.
    EXPECT_EQ(harness.findAll<Node>().size(), 4u);

    std::string tree = harness.printTree();
    EXPECT_NE(tree.find("Scene"), std::string::npos);
    // Each level is indented by two more spaces, so the leading spaces check the depth.
    EXPECT_NE(tree.find("  ColorLayer tag=1341 z=999"), std::string::npos);
    EXPECT_NE(tree.find("    Sprite tag=7"), std::string::npos);
    EXPECT_NE(tree.find("text=\"得点\""), std::string::npos);
}

TEST(HarnessTest, TouchPositionsAreSceneCoordinatesWhateverThePolicy) {
    Harness harness(Size(750, 1334), Size(1080, 2340), ResolutionPolicy::KeepHeight);
    // Scene y runs upwards and view y downwards. KeepHeight leaves the view 1334 high, so 1234
    // becomes 1334 - 1234 = 100, while x stays 100.
    Point view = harness.sceneToView(Point(100, 1234));
    EXPECT_NEAR(view.x, 100, 1e-2);
    EXPECT_NEAR(view.y, 100, 1e-2);
    EXPECT_NEAR(Runtime::shared().view().viewToScene(view).y, 1234, 1e-2);
}

TEST(HarnessTest, CaptureFailsCleanlyWithTheNullRenderer) {
    Harness harness;
    EXPECT_FALSE(harness.captureFrame(testing::TempDir() + "frame.png"));
}

}  // namespace
}  // namespace engine
