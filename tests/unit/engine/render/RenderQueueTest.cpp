#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/View.h"

namespace engine {
namespace {

// Writes down what reaches the renderer: "draw <texture> <quads>" and "clip <rect>" / "clip off".
class RecordingRenderer : public NullRenderer {
  public:
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        std::string name = texture == nullptr ? "solid" : std::to_string(texture->width());
        log.push_back("draw " + name + " " + std::to_string(indexCount / 6));
        lastVertices.assign(vertices, vertices + vertexCount);
        lastIndices.assign(indices, indices + indexCount);
        EXPECT_EQ(vertexCount * 6, indexCount * 4);
    }
    void setClip(const Rect* pixelRect) override {
        if (!pixelRect) {
            log.push_back("clip off");
            return;
        }
        clip = *pixelRect;
        log.push_back("clip");
    }

    std::vector<std::string> log;
    std::vector<Vertex> lastVertices;
    std::vector<int> lastIndices;
    std::optional<Rect> clip;
};

// Textures are told apart by their width: a is 1 wide, b is 2 wide.
class RenderQueueTest : public ::testing::Test {
  protected:
    void quad(const Texture* texture, Rect r = Rect(0, 0, 10, 10)) {
        Vertex v[4];
        v[0].position = {r.minX(), r.minY()};
        v[1].position = {r.maxX(), r.minY()};
        v[2].position = {r.minX(), r.maxY()};
        v[3].position = {r.maxX(), r.maxY()};
        queue.addQuad(texture, v);
    }

    RecordingRenderer renderer;
    View view{Size(200, 400), Size(100, 100), ResolutionPolicy::Stretch};
    RenderQueue queue{renderer, view};
    RefPtr<Texture> a = renderer.createSizedTexture(1, 1);
    RefPtr<Texture> b = renderer.createSizedTexture(2, 2);
};

TEST_F(RenderQueueTest, BatchesConsecutiveQuadsOfOneTexture) {
    struct Case {
        const char* name;
        std::vector<const Texture*> textures;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one texture", {a.get(), a.get(), a.get()}, {"draw 1 3"}},
        {"alternating", {a.get(), b.get(), a.get()}, {"draw 1 1", "draw 2 1", "draw 1 1"}},
        {"runs", {a.get(), a.get(), b.get(), b.get(), b.get()}, {"draw 1 2", "draw 2 3"}},
        {"solid between",
         {a.get(), nullptr, nullptr, a.get()},
         {"draw 1 1", "draw solid 2", "draw 1 1"}},
        {"solid first", {nullptr, a.get()}, {"draw solid 1", "draw 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.log.clear();
        queue.beginFrame();
        for (const Texture* t : c.textures) {
            quad(t);
        }
        queue.flush();
        EXPECT_EQ(renderer.log, c.expected);
        EXPECT_EQ(queue.drawCalls(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(queue.quads(), static_cast<int>(c.textures.size()));
    }
}

TEST_F(RenderQueueTest, ClipsSplitBatchesAndNest) {
    quad(a.get());
    queue.pushClip(Rect(10, 10, 50, 50));
    quad(a.get());
    queue.pushClip(Rect(40, 0, 50, 30));
    quad(a.get());
    queue.popClip();
    quad(a.get());
    queue.popClip();
    quad(a.get());
    queue.flush();
    EXPECT_EQ(renderer.log,
              (std::vector<std::string>{"draw 1 1", "clip", "draw 1 1", "clip", "draw 1 1", "clip",
                                        "draw 1 1", "clip off", "draw 1 1"}));
    EXPECT_EQ(queue.drawCalls(), 5);
}

TEST_F(RenderQueueTest, NestedClipIsTheIntersectionInWindowPixels) {
    queue.pushClip(Rect(10, 10, 50, 50));
    queue.pushClip(Rect(40, 0, 50, 30));
    // Scene (40..60, 10..30) on a 2x / 4x stretched view: x 80..120, y from the top 280..360.
    ASSERT_TRUE(renderer.clip);
    EXPECT_EQ(*renderer.clip, Rect(80, 280, 40, 80));
}

TEST_F(RenderQueueTest, QuadsInsideAnEmptyClipAreDropped) {
    queue.pushClip(Rect(0, 0, 10, 10));
    queue.pushClip(Rect(50, 50, 10, 10));
    quad(a.get());
    queue.popClip();
    queue.popClip();
    queue.flush();
    EXPECT_EQ(queue.drawCalls(), 0);
    // An unmatched pop is ignored.
    queue.popClip();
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
