#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/View.h"

namespace engine {
namespace {

// Writes down what reaches the renderer: "draw <texture> <triangles>" and any scissor set.
class RecordingRenderer : public NullRenderer {
  public:
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        std::string name = texture == nullptr ? "solid" : std::to_string(texture->width());
        log.push_back("draw " + name + " " + std::to_string(indexCount / 3));
        lastVertices.assign(vertices, vertices + vertexCount);
        lastIndices.assign(indices, indices + indexCount);
        for (int i = 0; i < indexCount; ++i) {
            EXPECT_LT(indices[i], vertexCount);
        }
    }
    void setClip(const Rect*) override { log.emplace_back("scissor"); }

    Rect lastBounds() const {
        float x0 = lastVertices.at(0).position.x, x1 = x0;
        float y0 = lastVertices.at(0).position.y, y1 = y0;
        for (const Vertex& v : lastVertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    std::vector<std::string> log;
    std::vector<Vertex> lastVertices;
    std::vector<int> lastIndices;
};

// Textures are told apart by their width: a is 1 wide, b is 2 wide, and the 8 wide page carries
// a white square for solid quads. The view doubles x and quadruples y (200 x 400 pixels for
// 100 x 100 units), so window pixels are easy to work out.
class RenderQueueTest : public ::testing::Test {
  protected:
    RenderQueueTest() { page->setSolidTexel(kTexel); }

    // A quad over `r` (scene units) with texture coordinates 0..1, turned `degrees` about its
    // middle.
    static void corners(Rect r, Vertex (&v)[4], float degrees = 0, Color color = Color()) {
        const Point bl{r.minX(), r.minY()}, br{r.maxX(), r.minY()}, tl{r.minX(), r.maxY()},
            tr{r.maxX(), r.maxY()};
        const Point uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        const Point at[4] = {bl, br, tl, tr};
        const float c = std::cos(degrees * 3.14159265f / 180),
                    s = std::sin(degrees * 3.14159265f / 180);
        for (int i = 0; i < 4; ++i) {
            Point d{at[i].x - r.midX(), at[i].y - r.midY()};
            v[i].position = {r.midX() + d.x * c - d.y * s, r.midY() + d.x * s + d.y * c};
            v[i].texCoord = uv[i];
            v[i].color = color;
        }
    }
    void quad(const Texture* texture, Rect r = Rect(0, 0, 10, 10), Color color = Color()) {
        Vertex v[4];
        corners(r, v, 0, color);
        queue.addQuad(texture, v);
    }

    static constexpr Point kTexel{0.25f, 0.75f};
    RecordingRenderer renderer;
    View view{Size(200, 400), Size(100, 100), ResolutionPolicy::Stretch};
    RenderQueue queue{renderer, view};
    RefPtr<Texture> a = renderer.createSizedTexture(1, 1);
    RefPtr<Texture> b = renderer.createSizedTexture(2, 2);
    RefPtr<Texture> page = renderer.createSizedTexture(8, 8);
};

TEST_F(RenderQueueTest, QuadsJoinEarlierBatchesOnlyWhereNothingBetweenOverlapsThem) {
    const Rect here(0, 0, 10, 10);
    const Rect there(20, 0, 10, 10);
    const Rect across(5, 0, 20, 10);  // overlaps both
    struct Step {
        const Texture* texture;
        Rect rect;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    const Texture* solid = nullptr;
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one texture", {{a.get(), here}, {a.get(), here}, {a.get(), here}}, {"draw 1 6"}},
        {"alternating on one place",
         {{a.get(), here}, {b.get(), here}, {a.get(), here}},
         {"draw 1 2", "draw 2 2", "draw 1 2"}},
        {"alternating side by side",
         {{a.get(), here}, {b.get(), there}, {a.get(), here}},
         {"draw 1 4", "draw 2 2"}},
        {"blocked by a quad between",
         {{a.get(), here}, {b.get(), across}, {a.get(), there}},
         {"draw 1 2", "draw 2 2", "draw 1 2"}},
        {"solid between, no white texel",
         {{a.get(), here}, {solid, here}, {solid, here}, {a.get(), here}},
         {"draw 1 2", "draw solid 4", "draw 1 2"}},
        {"solid between on a page with a white texel",
         {{page.get(), here}, {solid, here}, {page.get(), here}},
         {"draw 8 6"}},
        {"a large solid between on a page with a white texel",
         {{page.get(), here}, {solid, Rect(0, 0, 100, 50)}, {page.get(), here}},
         {"draw 8 2", "draw solid 2", "draw 8 2"}},
        {"solid prefers an untextured batch it can reach",
         {{solid, here}, {page.get(), there}, {solid, here}},
         {"draw solid 4", "draw 8 2"}},
        {"backgrounds under pictures, cell after cell",
         {{solid, here}, {a.get(), here}, {solid, there}, {a.get(), there}},
         {"draw solid 4", "draw 1 4"}},
    };
    // Translucent, so that no solid quad hides what lies under it.
    const Color seeThrough(255, 255, 255, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.log.clear();
        queue.beginFrame();
        for (const Step& step : c.steps) {
            quad(step.texture, step.rect, seeThrough);
        }
        queue.flush();
        EXPECT_EQ(renderer.log, c.expected);
        EXPECT_EQ(queue.drawCalls(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(queue.quads(), static_cast<int>(c.steps.size()));
    }
}

TEST_F(RenderQueueTest, SolidQuadsInATexturedBatchSampleTheWhiteTexelAndKeepTheirColour) {
    quad(page.get());
    Vertex v[4];
    corners(Rect(0, 0, 10, 10), v, 0, Color(10, 20, 30, 40));
    queue.addQuad(nullptr, v);
    queue.flush();
    ASSERT_EQ(renderer.lastVertices.size(), 8u);
    EXPECT_EQ(renderer.lastVertices[0].texCoord, Point(0, 1)) << "the picture keeps its own";
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(renderer.lastVertices[i].texCoord, kTexel);
        EXPECT_EQ(renderer.lastVertices[i].color, Color(10, 20, 30, 40));
    }
}

TEST_F(RenderQueueTest, ClipsCutTheGeometryAndEndNoBatch) {
    quad(a.get());
    queue.pushClip(Rect(5, 0, 50, 50));
    quad(a.get());  // cut down to its right half
    queue.pushClip(Rect(0, 0, 100, 5));
    quad(a.get(), Rect(60, 0, 10, 10));  // outside the outer clip: dropped
    queue.popClip();
    queue.popClip();
    queue.popClip();  // one pop too many is ignored
    quad(a.get());
    queue.flush();
    ASSERT_EQ(renderer.log.size(), 1u) << "one batch, no scissor";
    EXPECT_EQ(renderer.log[0].rfind("draw 1 ", 0), 0u);
    EXPECT_EQ(queue.quads(), 3);

    // The half kept: window x 10..20 of 0..20, texture u 0.5..1, v whole.
    renderer.log.clear();
    queue.beginFrame();
    queue.pushClip(Rect(5, 0, 50, 50));
    quad(a.get());
    queue.flush();
    EXPECT_EQ(renderer.lastBounds(), Rect(10, 360, 10, 40));
    for (const Vertex& v : renderer.lastVertices) {
        EXPECT_NEAR(v.texCoord.x, v.position.x / 20.0f, 1e-5);
        EXPECT_NEAR(v.texCoord.y, (v.position.y - 360) / 40.0f, 1e-5);
    }
}

TEST_F(RenderQueueTest, NestedClipsIntersectOnWholeWindowPixels) {
    struct Case {
        const char* name;
        std::vector<Rect> clips;
        Rect expected;  // window pixels of a quad covering the whole scene
    };
    const Case cases[] = {
        // Scene (40..60, 10..30): x 80..120, y from the top 280..360.
        {"nested", {Rect(10, 10, 50, 50), Rect(40, 0, 50, 30)}, Rect(80, 280, 40, 80)},
        // Scene x 10.2..20.2 is pixels 20.4..40.4, kept as the pixels it touches: 20..41.
        {"between pixels", {Rect(10.2f, 0, 10, 100)}, Rect(20, 0, 21, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue.beginFrame();
        for (const Rect& clip : c.clips) {
            queue.pushClip(clip);
        }
        quad(b.get(), Rect(0, 0, 100, 100));
        queue.flush();
        EXPECT_EQ(renderer.lastBounds(), c.expected);
    }
    EXPECT_EQ(std::count(renderer.log.begin(), renderer.log.end(), "scissor"), 0);
}

TEST_F(RenderQueueTest, TurnedQuadsAreCutWithTheirTextureMappingKept) {
    // A square turned 30 degrees, cut by a clip through its middle: every kept corner lies in
    // the clip and carries the texture coordinate the whole quad had at that point.
    const Rect square(20, 20, 40, 40);
    Vertex whole[4];
    corners(square, whole, 30);
    queue.pushClip(Rect(30, 30, 100, 100));
    queue.addQuad(a.get(), whole);
    queue.flush();
    ASSERT_GE(renderer.lastVertices.size(), 3u);
    EXPECT_EQ(renderer.lastIndices.size() % 3, 0u);
    // The affine map of the whole quad, from its bottom-left corner along its two edges.
    Point o = view.sceneToWindow(whole[0].position);
    Point ex = view.sceneToWindow(whole[1].position) - o;
    Point ey = view.sceneToWindow(whole[2].position) - o;
    float det = ex.x * ey.y - ex.y * ey.x;
    for (const Vertex& v : renderer.lastVertices) {
        EXPECT_GE(v.position.x, 60 - 1e-3);
        EXPECT_LE(v.position.y, 400 - 120 + 1e-3);
        Point d = v.position - o;
        float s = (d.x * ey.y - d.y * ey.x) / det;  // 0..1 along bottom-left to bottom-right
        float t = (ex.x * d.y - ex.y * d.x) / det;  // 0..1 along bottom-left to top-left
        EXPECT_NEAR(v.texCoord.x, s, 1e-4);
        EXPECT_NEAR(v.texCoord.y, 1 - t, 1e-4);
    }
}

TEST_F(RenderQueueTest, NothingShowsInsideAnEmptyClip) {
    queue.pushClip(Rect(0, 0, 10, 10));
    queue.pushClip(Rect(50, 50, 10, 10));
    quad(a.get());
    queue.popClip();
    queue.popClip();
    queue.flush();
    EXPECT_EQ(queue.drawCalls(), 0);
    EXPECT_EQ(queue.quads(), 0);
}

// Redrawing an area sends of each batch only the pieces that touch it, in their order, with the
// batch's vertices: a small area costs the rasteriser none of the triangles elsewhere.
TEST_F(RenderQueueTest, AnAreaDrawnAgainGetsOnlyThePiecesThatTouchIt) {
    struct Case {
        const char* name;
        Rect area;  // window pixels; the quads lie at x 0-20, 80-100 and 160-180
        std::vector<int> indices;
    };
    const Case cases[] = {
        {"the middle quad", Rect(85, 0, 10, 400), {4, 5, 6, 5, 7, 6}},
        {"the first two", Rect(10, 0, 80, 400), {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}},
        {"between them", Rect(100, 0, 60, 400), {}},
        {"an edge only", Rect(180, 0, 10, 400), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.log.clear();
        queue.beginFrame();
        for (float x : {0.0f, 40.0f, 80.0f}) {
            quad(a.get(), Rect(x, 0, 10, 10));
        }
        queue.sendBatches(&c.area);
        queue.frameSent();
        if (c.indices.empty()) {
            EXPECT_TRUE(renderer.log.empty());
            continue;
        }
        ASSERT_EQ(renderer.log.size(), 1u);
        EXPECT_EQ(renderer.lastIndices, c.indices);
        EXPECT_EQ(renderer.lastVertices.size(), 12u);
    }
    queue.beginFrame();
    for (float x : {0.0f, 40.0f, 80.0f}) {
        quad(a.get(), Rect(x, 0, 10, 10));
    }
    queue.flush();
    EXPECT_EQ(renderer.lastIndices.size(), 18u) << "the whole frame";
}

// A solid, fully opaque, unturned quad paints over what lies wholly under it: the pieces drawn
// before it there are not sent at all, while anything it does not hide whole is.
TEST_F(RenderQueueTest, PiecesUnderALaterOpaqueQuadAreNotSent) {
    // Over scene 0..50 both ways, window x 0..100, y 200..400; the clipped one keeps x 0..50.
    enum class Cover { Opaque, Translucent, Turned, Clipped };
    auto addCover = [&](Cover kind) {
        Vertex v[4];
        corners(Rect(0, 0, 50, 50), v, kind == Cover::Turned ? 10 : 0,
                Color(200, 200, 200, kind == Cover::Translucent ? 254 : 255));
        if (kind == Cover::Clipped) {
            queue.pushClip(Rect(0, 0, 25, 100));
        }
        queue.addQuad(nullptr, v);
        queue.popClip();
    };
    struct Case {
        const char* name;
        const Texture* picture;
        Rect under;  // drawn before the cover
        Cover cover;
        std::optional<Rect> area;  // window pixels sent; the whole window without one
        std::vector<std::string> expected;
    };
    const std::vector<std::string> both{"draw 1 2", "draw solid 2"};
    const std::vector<std::string> coverOnly{"draw solid 2"};
    const Rect middle(10, 10, 10, 10);
    const Rect pastTheEdge(45, 10, 10, 10);
    const Case cases[] = {
        {"a picture under it", a.get(), middle, Cover::Opaque, {}, coverOnly},
        {"under a translucent one", a.get(), middle, Cover::Translucent, {}, both},
        {"under a turned one", a.get(), Rect(20, 20, 10, 10), Cover::Turned, {}, both},
        {"reaching past it", a.get(), pastTheEdge, Cover::Opaque, {}, both},
        {"reaching past it, outside the area sent", a.get(), pastTheEdge, Cover::Opaque,
         Rect(60, 300, 35, 100), coverOnly},
        // The clip cuts the cover's two triangles into three.
        {"beside the part a clip keeps",
         a.get(),
         Rect(30, 10, 10, 10),
         Cover::Clipped,
         {},
         {"draw 1 2", "draw solid 3"}},
        {"in the part a clip keeps",
         a.get(),
         Rect(5, 10, 10, 10),
         Cover::Clipped,
         {},
         {"draw solid 3"}},
        {"a picture of a page the cover is too large to join",
         page.get(),
         middle,
         Cover::Opaque,
         {},
         coverOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.log.clear();
        queue.beginFrame();
        quad(c.picture, c.under);
        addCover(c.cover);
        queue.sendBatches(c.area ? &*c.area : nullptr);
        queue.frameSent();
        EXPECT_EQ(renderer.log, c.expected);
    }

    // Drawn after it, a picture shows on top.
    renderer.log.clear();
    queue.beginFrame();
    addCover(Cover::Opaque);
    quad(a.get(), middle);
    queue.flush();
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"draw solid 2", "draw 1 2"}));
}

TEST_F(RenderQueueTest, AnAreasDescriptionChangesExactlyWhenWhatIsDrawnThereDoes) {
    struct Scene {
        Rect spark{40, 0, 10, 10};  // window pixels 80-100 across
        Color sparkColor;
        bool mirrored = false;
        bool otherTexture = false;
        Rect far{80, 50, 10, 10};
        bool covered = false;
        bool sparkRepainted = false;
    };
    auto describe = [this](const Scene& scene) {
        if (scene.sparkRepainted) {
            a->pixelsChanged();
        }
        queue.beginFrame();
        quad(page.get(), Rect(0, 0, 100, 20));
        Vertex v[4];
        corners(scene.spark, v, 0, scene.sparkColor);
        if (scene.mirrored) {
            std::swap(v[0].texCoord, v[1].texCoord);
            std::swap(v[2].texCoord, v[3].texCoord);
        }
        queue.addQuad(scene.otherTexture ? b.get() : a.get(), v);
        quad(b.get(), scene.far);
        if (scene.covered) {
            quad(b.get(), Rect(44, 4, 2, 2));
        }
        std::vector<std::uint8_t> picture;
        queue.describeArea(Rect(80, 360, 20, 40), picture);
        queue.flush();
        return picture;
    };
    const std::vector<std::uint8_t> first = describe({});
    EXPECT_FALSE(first.empty());
    struct Case {
        const char* name;
        void (*change)(Scene&);
        bool same;
    };
    const Case cases[] = {
        {"the same scene", [](Scene&) {}, true},
        {"a quad elsewhere moved", [](Scene& s) { s.far = Rect(70, 60, 10, 10); }, true},
        {"the spark mirrored", [](Scene& s) { s.mirrored = true; }, false},
        {"the spark faded", [](Scene& s) { s.sparkColor = Color(255, 255, 255, 128); }, false},
        {"the spark moved by a pixel", [](Scene& s) { s.spark = Rect(40.5f, 0, 10, 10); }, false},
        {"the spark from another texture", [](Scene& s) { s.otherTexture = true; }, false},
        {"a quad over the spark", [](Scene& s) { s.covered = true; }, false},
        // Last: the texture keeps its new stamp.
        {"the spark's texture repainted", [](Scene& s) { s.sparkRepainted = true; }, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        c.change(scene);
        EXPECT_EQ(describe(scene) == first, c.same) << c.name;
    }
}

TEST_F(RenderQueueTest, MapsSceneUnitsToWindowPixels) {
    quad(b.get(), Rect(10, 20, 30, 40));
    queue.flush();
    ASSERT_EQ(renderer.lastVertices.size(), 4u);
    EXPECT_EQ(renderer.lastVertices[0].position, Point(20, 320));  // bottom-left
    EXPECT_EQ(renderer.lastVertices[3].position, Point(80, 160));  // top-right
    EXPECT_EQ(renderer.lastIndices, (std::vector<int>{0, 1, 2, 1, 3, 2}));
}

}  // namespace
}  // namespace engine
