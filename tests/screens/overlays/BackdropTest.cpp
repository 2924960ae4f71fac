/*
 * Draws overlay screens one at a time through a renderer that records vertex colours, to tell the
 * tint of a screen's own background from that of its contents. A vertex colour multiplies the
 * texture, so opaque white means a picture is drawn unchanged. One test requires this of screens
 * at rest; the other shows that a fade of the whole screen does reach what it holds. In both, the
 * recorder is installed first, emptied just before the frame of interest and replaced at the end.
 */
#include <functional>

#include "engine/actions/FadeIn.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Sprite.h"
#include "scenes/ConfirmRetryPopup.h"
#include "scenes/CreditLayer.h"
#include "scenes/GameOverLayer.h"
#include "scenes/ModalOverlay.h"
#include "scenes/RankingLayer.h"
#include "scenes/ReviewPopupLayer.h"
#include "scenes/SettingsLayer.h"
#include "screens/overlays/OverlayFixture.h"

namespace {

// Keeps the colour of every drawn corner, pictures and solid rectangles apart.
class ColourRecorder : public engine::NullRenderer {
  public:
    // A call without a texture is a solid fill, so the texture pointer decides which list gets the
    // corners. The call is then passed on, so the base class still does its own part.
    void drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override {
        for (int k = 0; k < vertexCount; ++k) {
            (texture != nullptr ? pictures : solids).push_back(vertices[k].color);
        }
        NullRenderer::drawTriangles(texture, vertices, vertexCount, indices, indexCount);
    }

    std::vector<engine::Color> pictures;
    std::vector<engine::Color> solids;
};

}  // namespace

// Clear and veiled screens paint their own background only: what they hold is drawn in its own
// colours at full strength, not darkened or faded by the screen's colour.
class BackdropTest : public OverlayTest {};

TEST_F(BackdropTest, ScreensDrawTheirVeilButLeaveTheirPicturesUntouched) {
    struct Case {
        const char* name;
        std::function<engine::Node*()> make;
        int veilAlpha;  // 0: the screen paints nothing of its own
    };
    const Case cases[] = {
        {"game over", [] { return GameOverLayer::create(10); }, 0},
        {"ranking", [] { return RankingLayer::create(); }, 0},
        {"settings", [] { return SettingsLayer::create(); }, 0},
        {"credits", [] { return CreditLayer::create(); }, 0},
        {"retry confirmation", [] { return ConfirmRetryPopup::create(); }, 0},
        {"review prompt", [] { return ReviewPopupLayer::create(); }, 125},
        {"rank-rule overlay",
         [] {
             ModalOverlay* overlay = ModalOverlay::create(engine::Color(0, 0, 0, 100));
             // The bare overlay is given a picture so that the check on recorded pictures has
             // something to look at.
             overlay->addChild(engine::Sprite::createWithFrameName("btn_close.png"));
             return overlay;
         },
         100},
    };
    AppController::getInstance()->storeScore(500, 20);
    ColourRecorder recorder;
    harness.useRenderer(&recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* screen = c.make();
        ASSERT_NE(screen, nullptr);
        harness.scene()->addChild(screen);
        // A second lets opening animations end; the lists are then cleared so that they hold a
        // single frame.
        harness.advance(1.0);
        recorder.pictures.clear();
        recorder.solids.clear();
        harness.step();

        ASSERT_FALSE(recorder.pictures.empty());
        for (engine::Color colour : recorder.pictures) {
            EXPECT_EQ(colour, engine::Color(255, 255, 255, 255))
                << int(colour.r) << "," << int(colour.g) << "," << int(colour.b) << ","
                << int(colour.a);
        }
        // A clear screen must make no solid draw at all; a rectangle with alpha 0 would fail here
        // too.
        if (c.veilAlpha == 0) {
            EXPECT_TRUE(recorder.solids.empty());
        } else {
            // Four corners are one rectangle, so the veil is drawn once and nothing else is solid.
            ASSERT_EQ(recorder.solids.size(), 4u);
            EXPECT_EQ(recorder.solids.front(),
                      engine::Color(0, 0, 0, static_cast<std::uint8_t>(c.veilAlpha)));
        }
        // The screen leaves the stage before the next one is made, so a recorded frame does not
        // mix two of them.
        screen->removeFromParent();
        harness.step();
    }
    // The harness was handed a pointer to a local of this test, so the null renderer must be back
    // before the recorder is destroyed.
    harness.useRenderer(&harness.nullRenderer());
}

TEST_F(BackdropTest, FadeOnAClearScreenReachesEverythingItHolds) {
    AppController::getInstance()->storeScore(500, 20);
    ColourRecorder recorder;
    harness.useRenderer(&recorder);
    RankingLayer* ranking = RankingLayer::create();
    ranking->setOpacity(0);
    harness.scene()->addChild(ranking);
    ranking->runAction(engine::FadeIn::create(1.0f));
    harness.advance(0.5);
    recorder.pictures.clear();
    harness.step();
    ASSERT_FALSE(recorder.pictures.empty());
    for (engine::Color colour : recorder.pictures) {
        // Halfway through a one-second fade alpha is about 0.5 * 255 = 127; the bounds leave room
        // for the extra frame stepped after it.
        EXPECT_GT(colour.a, 100);
        EXPECT_LT(colour.a, 180);
    }
    // That makes 1.5 s in total, past the end of the fade, so the contents must be back at full
    // alpha.
    harness.advance(1.0);
    recorder.pictures.clear();
    harness.step();
    for (engine::Color colour : recorder.pictures) {
        EXPECT_EQ(colour.a, 255);
    }
    harness.useRenderer(&harness.nullRenderer());
}
