#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DifferingPixels.h"
#include "OffscreenWindow.h"
#include "engine/base/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/View.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {
namespace {

// A scene of textured, faded, turned and solid quads, drawn whole, then changed a little and
// drawn again only where the queue finds damage over the frame on screen: the picture must be
// the one a whole redraw of the changed scene gives, pixel for pixel. SDL's software renderer
// rasterises a triangle differently under a clip, so it draws every frame whole.
class PartialRedrawTest : public ::testing::TestWithParam<testing::Drawing> {
  protected:
    struct Scene {
        Point spark{30, 70};
        float sparkMirror = 1;
        Color fade{255, 255, 255, 200};
        bool flagShown = true;
        float bannerWidth = 40;
        bool gemShown = true;
        bool coinShown = false;
        Rect sparkClip{0, 0, 100, 100};
        // A veil over nearly everything and a picture on it, as a popup is, under a banner of
        // another texture that stays on top of everything.
        bool popupShown = false;
        bool bannerShown = false;
    };

    void SetUp() override {
        window = testing::offscreenWindow(GetParam());
        ASSERT_TRUE(window) << "no offscreen renderer";
        Image picture(16, 16, Color(255, 255, 255));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                picture.setPixel(x, y, Color(x * 16, y * 16, 128, x < 4 ? 120 : 255));
            }
        }
        texture = window->renderer().createTexture(picture);
        banner = window->renderer().createTexture(Image(8, 8, Color(250, 200, 40, 170)));
        frame = SpriteFrame::create(texture);
        queue = std::make_unique<RenderQueue>(window->renderer(), view);
    }

    // A 16 x 16 picture's corners, `scale` x 20 units wide, turned `degrees` about `centre`.
    void squareCorners(Point centre, float degrees, float scaleX, float scale, Color color,
                       Vertex (&v)[4]) const {
        const float radians = degrees * 3.14159265f / 180.0f;
        const float k = scale * 20.0f / 16.0f;
        Transform t{k * scaleX * std::cos(radians),
                    k * scaleX * std::sin(radians),
                    -k * std::sin(radians),
                    k * std::cos(radians),
                    0,
                    0};
        const Point middle = t.apply(Point(8, 8));
        t.tx = centre.x - middle.x;
        t.ty = centre.y - middle.y;
        frame->corners(t, color, v);
    }

    static void solidCorners(const Rect& r, Color color, Vertex (&v)[4]) {
        v[0] = {{r.minX(), r.minY()}, color, {}};
        v[1] = {{r.maxX(), r.minY()}, color, {}};
        v[2] = {{r.minX(), r.maxY()}, color, {}};
        v[3] = {{r.maxX(), r.maxY()}, color, {}};
    }

    void square(Point centre, float degrees, float scaleX, float scale, Color color) {
        Vertex v[4];
        squareCorners(centre, degrees, scaleX, scale, color, v);
        queue->addQuad(texture.get(), v);
    }

    void solid(const Rect& r, Color color) {
        Vertex v[4];
        solidCorners(r, color, v);
        queue->addQuad(nullptr, v);
    }

    void add(const Scene& scene) {
        queue->beginFrame();
        solid(Rect(0, 0, scene.bannerWidth, 12), Color(40, 180, 190));
        square({50, 50}, 0, 1, 3, Color(255, 255, 255));
        if (scene.gemShown) {
            square({20, 30}, 45, 1, 0.5f, Color(255, 255, 255));
        }
        if (scene.coinShown) {
            square({15, 85}, 10, 1, 0.4f, Color(255, 255, 255));
        }
        queue->pushClip(scene.sparkClip);
        square(scene.spark, 15, scene.sparkMirror, 0.7f, Color(255, 255, 255));
        queue->popClip();
        square({75, 25}, 30, 1, 1, scene.fade);
        if (scene.flagShown) {
            solid(Rect(80, 80, 7.3f, 9.1f), Color(200, 30, 30, 180));
        }
        if (scene.popupShown) {
            solid(Rect(4.5f, 3, 90, 91.2f), Color(0, 0, 0, 120));
            square({52.2f, 47.5f}, 0, 1, 1.5f, Color(255, 255, 255));
        }
        if (scene.bannerShown) {
            Vertex v[4];
            solidCorners(Rect(10.5f, 1.2f, 70, 8.4f), Color(255, 255, 255), v);
            const Point uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            for (int i = 0; i < 4; ++i) {
                v[i].texCoord = uv[i];
            }
            queue->addQuad(banner.get(), v);
        }
    }

    Image whole(const Scene& scene) {
        add(scene);
        window->renderer().beginFrame(kClear);
        queue->flush();
        Image pixels = window->renderer().readPixels();
        window->renderer().endFrame();
        return pixels;
    }

    // The queued frame drawn again only in the damaged areas, over the frame on screen, as the
    // runtime draws it: cleared and drawn whole there, or, for a frame that only adds to the
    // last, drawn over with what it adds but where what stays on top lies.
    Image drawDamaged(const RenderQueue::Damage& damage) {
        for (const Rect& area : damage.again) {
            if (!window->renderer().beginPartialFrame(kClear, area)) {
                ADD_FAILURE() << window->rendererName() << " keeps no presented frame";
                return {};
            }
            queue->sendBatches(&area);
        }
        for (const Rect& area : damage.over) {
            if (!window->renderer().beginFrameOver(area)) {
                ADD_FAILURE() << window->rendererName() << " keeps no presented frame";
                return {};
            }
            queue->sendAdded(damage, area);
        }
        queue->frameSent();
        Image pixels = window->renderer().readPixels();
        window->renderer().endFrame();
        return pixels;
    }

    void expectSamePixels(const Image& partial, const Image& full, const char* what) {
        ASSERT_EQ(partial.width(), full.width());
        ASSERT_EQ(partial.height(), full.height());
        EXPECT_EQ(differingPixels(partial, full), 0) << what;
    }

    static constexpr Color kClear{10, 20, 30, 255};
    SdlWindow* window = nullptr;
    View view{Size(200, 200), Size(100, 100), ResolutionPolicy::Stretch};
    std::unique_ptr<RenderQueue> queue;
    RefPtr<Texture> texture;
    RefPtr<Texture> banner;
    RefPtr<SpriteFrame> frame;
};

TEST_P(PartialRedrawTest, ARedrawOfTheDamageEqualsAWholeRedraw) {
    if (GetParam() == testing::Drawing::Software) {
        whole(Scene());
        EXPECT_FALSE(window->renderer().beginPartialFrame(kClear, Rect(0, 0, 10, 10)));
        return;
    }
    // Every change is small: quads that come, go or are cut otherwise damage only where they
    // are and were, not the quads and batches drawn after them.
    struct Change {
        const char* what;
        void (*apply)(Scene&);
        std::size_t areas;
    };
    const Change changes[] = {
        {"a small picture mirrored", [](Scene& s) { s.sparkMirror = -1; }, 1},
        {"a small picture moved by a fraction",
         [](Scene& s) {
             s.spark = {33.3f, 68.6f};
         },
         1},
        {"a fade", [](Scene& s) { s.fade.a = 90; }, 1},
        {"a solid hidden", [](Scene& s) { s.flagShown = false; }, 1},
        {"a solid grown", [](Scene& s) { s.bannerWidth = 57.5f; }, 1},
        {"two small pictures far apart",
         [](Scene& s) {
             s.sparkMirror = -1;
             s.fade.a = 90;
         },
         2},
        {"a picture taken from between others of its texture", [](Scene& s) { s.gemShown = false; },
         1},
        {"a picture added between others of its texture", [](Scene& s) { s.coinShown = true; }, 1},
        {"a picture cut by a clip", [](Scene& s) { s.sparkClip = Rect(0, 0, 31, 100); }, 1},
    };
    for (const Change& change : changes) {
        const Scene before;
        whole(before);
        Scene after;
        change.apply(after);
        add(after);
        const RenderQueue::Damage damage = queue->damageSinceLastFrame();
        ASSERT_TRUE(damage.any) << change.what;
        EXPECT_TRUE(damage.over.empty()) << change.what;
        EXPECT_EQ(damage.areas.size(), change.areas) << change.what;
        float damaged = 0;
        for (const Rect& area : damage.areas) {
            damaged += area.size.width * area.size.height;
            EXPECT_TRUE(damage.area.intersection(area) == area) << change.what;
        }
        EXPECT_LT(damaged, 200.0f * 200.0f / 4) << change.what << ": only a small part is damaged";
        const Image partial = drawDamaged(damage);
        expectSamePixels(partial, whole(after), change.what);
    }
}

// A popup laid over the frame on screen adds pieces after all of it, or under a banner that
// stays on top: only they are drawn, over the frame as it is, but where the banner lies over
// them, and the picture is the one a whole redraw gives. With anything under the popup changed
// too, or the popup taken away, the frame is drawn again where it changed as before.
TEST_P(PartialRedrawTest, AFrameThatOnlyAddsIsDrawnOverTheLastOne) {
    if (GetParam() == testing::Drawing::Software) {
        return;
    }
    for (const bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "under a banner" : "on top");
        Scene under;
        under.bannerShown = banner;
        Scene popup = under;
        popup.popupShown = true;
        whole(under);
        add(popup);
        const RenderQueue::Damage damage = queue->damageSinceLastFrame();
        ASSERT_TRUE(damage.any);
        EXPECT_FALSE(damage.over.empty());
        EXPECT_EQ(damage.again.empty(), !banner);
        const Image over = drawDamaged(damage);
        expectSamePixels(over, whole(popup), "the popup drawn over the frame");

        Scene fadedUnder = popup;
        fadedUnder.fade.a = 90;
        whole(under);
        add(fadedUnder);
        EXPECT_TRUE(queue->damageSinceLastFrame().over.empty());
        whole(popup);
        add(under);
        EXPECT_TRUE(queue->damageSinceLastFrame().over.empty()) << "the popup taken away";
    }
}

TEST_P(PartialRedrawTest, TheSamePictureIsNoDamageAndAChangedTextureIsAll) {
    const Scene scene;
    whole(scene);
    add(scene);
    EXPECT_FALSE(queue->damageSinceLastFrame().any);

    whole(scene);
    add(scene);
    texture->pixelsChanged();
    const RenderQueue::Damage damage = queue->damageSinceLastFrame();
    ASSERT_TRUE(damage.any);
    EXPECT_TRUE(damage.area.intersection(Rect(40, 40, 120, 120)) == Rect(40, 40, 120, 120))
        << "every quad of the texture is damaged, the large one in the middle too";
}

// A text added to a shared page changes only its own part of the page: what the other quads drew
// from it is still on screen, so only the quads that sample the changed part are drawn again.
TEST_P(PartialRedrawTest, PixelsChangedInAPartOfATextureDamageOnlyTheQuadsSamplingIt) {
    if (GetParam() == testing::Drawing::Software) {
        return;
    }
    Image page(32, 16, Color(240, 240, 240));
    RefPtr<Texture> shared = window->renderer().createTexture(page);
    auto quad = [&](const Rect& r, float u0, float u1) {
        const Color white(255, 255, 255);
        Vertex v[4] = {{{r.minX(), r.minY()}, white, {u0, 1}},
                       {{r.maxX(), r.minY()}, white, {u1, 1}},
                       {{r.minX(), r.maxY()}, white, {u0, 0}},
                       {{r.maxX(), r.maxY()}, white, {u1, 0}}};
        queue->addQuad(shared.get(), v);
    };
    auto add = [&] {
        queue->beginFrame();
        quad(Rect(5, 5, 70, 70), 0, 0.25f);
        quad(Rect(80, 80, 12, 12), 0.5f, 1);
    };
    auto drawWhole = [&] {
        add();
        window->renderer().beginFrame(kClear);
        queue->flush();
        Image pixels = window->renderer().readPixels();
        window->renderer().endFrame();
        return pixels;
    };
    drawWhole();
    ASSERT_TRUE(
        window->renderer().updateTexture(*shared, 16, 0, Image(16, 16, Color(200, 40, 40))));
    add();
    const RenderQueue::Damage damage = queue->damageSinceLastFrame();
    ASSERT_TRUE(damage.any);
    EXPECT_LT(damage.area.size.width * damage.area.size.height, 40.0f * 40.0f)
        << "the large quad samples none of the new pixels";
    const Image partial = drawDamaged(damage);
    expectSamePixels(partial, drawWhole(), "new pixels in a part of the texture");
}

// An opaque solid quad at fractional coordinates over pictures wholly and partly under it and a
// picture on top: the frame the queue sends, leaving out what the quad hides, is the picture
// that drawing every quad in order gives, whole and redrawn where the hidden pictures moved.
TEST_P(PartialRedrawTest, WhatAnOpaqueQuadHidesIsLeftOutWithNoPixelChanged) {
    struct Quad {
        const Texture* texture;
        Vertex corners[4];
    };
    auto squareAt = [&](Point centre, float degrees, float scale) {
        Quad q{texture.get(), {}};
        squareCorners(centre, degrees, 1, scale, Color(255, 255, 255), q.corners);
        return q;
    };
    auto solidAt = [](const Rect& r, Color color) {
        Quad q{nullptr, {}};
        solidCorners(r, color, q.corners);
        return q;
    };
    auto scene = [&](Point hidden) {
        return std::vector<Quad>{
            solidAt(Rect(0, 0, 100, 100), Color(90, 60, 30)),
            squareAt(hidden, 20, 0.6f),
            squareAt({20, 50}, 0, 0.8f),
            solidAt(Rect(50, 40, 8, 8), Color(200, 30, 30, 180)),
            // Into the cover's edge pixels, whose centres the cover leaves out.
            solidAt(Rect(12.2f, 20, 10, 10), Color(30, 200, 60)),
            solidAt(Rect(12.3f, 8.6f, 61.4f, 57.9f), Color(240, 240, 230)),
            squareAt({60, 30}, 45, 0.3f),
        };
    };
    auto queued = [&](const std::vector<Quad>& quads) {
        queue->beginFrame();
        for (const Quad& q : quads) {
            queue->addQuad(q.texture, q.corners);
        }
    };
    auto inOrder = [&](const std::vector<Quad>& quads) {
        window->renderer().beginFrame(kClear);
        const int indices[] = {0, 1, 2, 1, 3, 2};
        for (const Quad& q : quads) {
            Vertex v[4];
            for (int i = 0; i < 4; ++i) {
                v[i] = q.corners[i];
                v[i].position = view.sceneToWindow(q.corners[i].position);
            }
            window->renderer().drawTriangles(q.texture, v, 4, indices, 6);
        }
        Image pixels = window->renderer().readPixels();
        window->renderer().endFrame();
        return pixels;
    };
    auto sentWhole = [&](const std::vector<Quad>& quads) {
        queued(quads);
        window->renderer().beginFrame(kClear);
        queue->flush();
        Image pixels = window->renderer().readPixels();
        window->renderer().endFrame();
        return pixels;
    };

    const std::vector<Quad> before = scene({40, 35});
    expectSamePixels(sentWhole(before), inOrder(before), "the whole frame");
    if (GetParam() == testing::Drawing::Software) {
        return;
    }
    const std::vector<Quad> after = scene({45, 32});
    sentWhole(before);
    queued(after);
    const RenderQueue::Damage damage = queue->damageSinceLastFrame();
    ASSERT_TRUE(damage.any);
    const Image partial = drawDamaged(damage);
    expectSamePixels(partial, inOrder(after), "redrawn where a hidden picture moved");
}

INSTANTIATE_TEST_SUITE_P(Renderers, PartialRedrawTest,
                         ::testing::Values(testing::Drawing::Accelerated,
                                           testing::Drawing::Software),
                         [](const auto& info) { return testing::drawingName(info.param); });

}  // namespace
}  // namespace engine
