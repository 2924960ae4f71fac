/*
 * Builds one fixed frame of pictures and draws it in two ways, so that two drawing paths can be
 * timed on the same work. The constructor makes the textures, frames and labels with the current
 * Renderer, so one must be set before a scene is made. After that only the angles change: step()
 * moves them on, while draw() and copyEach() read the same lists and leave them as they are.
 * draw() sends transformed quads to a queue that the caller begins and flushes; copyEach() calls
 * the renderer directly, with y and the angles reversed.
 */
#include "BusyScene.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/text/TextRenderer.h"

namespace bench {

using namespace engine;

namespace {

constexpr float kWidth = 750;
constexpr float kHeight = 1334;
constexpr int kSprites = 300;
constexpr int kLabels = 40;
constexpr float kCell = 75;

}  // namespace

Image busyAtlasPicture() {
    const Color colours[] = {{230, 80, 80}, {80, 200, 90}, {80, 120, 230}, {240, 200, 60}};
    Image sheet(512, 512);
    for (int cell = 0; cell < 36; ++cell) {
        // Cells start 80 pixels apart but only 75 are written, so 5 untouched pixels lie between
        // discs. Cell 7 is column 1, row 1 and starts at (80, 80).
        int ox = (cell % 6) * 80;
        int oy = (cell / 6) * 80;
        Color c = colours[cell % 4];
        for (int y = 0; y < 75; ++y) {
            for (int x = 0; x < 75; ++x) {
                float d = std::hypot(x - 37.0f, y - 37.0f);
                // Full strength up to 36 pixels from the centre, then a fade over one pixel: a
                // distance of 36.5 gives 0.5 * 220 = 110, and from 37 on it is 0.
                float alpha = std::clamp(37.0f - d, 0.0f, 1.0f) * 220.0f;
                sheet.setPixel(ox + x, oy + y, Color(c.r, c.g, c.b, static_cast<uint8_t>(alpha)));
            }
        }
    }
    return sheet;
}

namespace {

Transform placed(Point centre, Size size, float degrees) {
    float r = degrees * 3.14159265f / 180.0f;
    float cs = std::cos(r);
    float sn = std::sin(r);
    Transform t{cs, sn, -sn, cs, 0, 0};
    // The turn is built without an offset first, to see where it takes the middle of the picture;
    // the offset then brings that point to the wanted centre. For a 75 x 75 picture at 0 degrees
    // and centre (100, 200) the offset is (62.5, 162.5).
    Point middle = t.apply(Point(size.width / 2, size.height / 2));
    t.tx = centre.x - middle.x;
    t.ty = centre.y - middle.y;
    return t;
}

}  // namespace

BusyScene::BusyScene() {
    Renderer* renderer = Renderer::current();
    Image backdrop(375, 667, Color(40, 60, 90));
    background_ = SpriteFrame::create(renderer->createTexture(backdrop));
    RefPtr<Texture> sheet = renderer->createTexture(busyAtlasPicture());
    for (int cell = 0; cell < 36; ++cell) {
        const int row = cell / 6;
        Rect rect((cell % 6) * 80.0f, row * 80.0f, kCell, kCell);
        atlasFrames_.push_back(SpriteFrame::create(sheet, rect, false, Point(), rect.size));
    }
    // The fixed seed repeats the same sequence of positions for each scene, so runs of one build
    // draw the same frame.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(40, kWidth - 40);
    std::uniform_real_distribution<float> y(40, kHeight - 40);
    for (int i = 0; i < kSprites; ++i) {
        // The sprite keeps a plain pointer; atlasFrames_ holds the reference that keeps the frame
        // alive. Frames repeat every 36 sprites, and the start angle wraps, so sprite 52 starts at
        // 364 % 360 = 4 degrees.
        sprites_.push_back({atlasFrames_[i % 36].get(), Point(x(random), y(random)),
                            static_cast<float>(i * 7 % 360), i % 3 == 0});
    }
    TextStyle style;
    style.fontFile = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";
    style.fontSize = 28;
    style.color = Color(131, 131, 131);
    // Packing is a setting of the shared text renderer, so it is on just for these labels and
    // switched off after the loop.
    TextRenderer::shared().setPacking(true);
    for (int i = 0; i < kLabels; ++i) {
        RenderedText text =
            TextRenderer::shared().render("スコア " + std::to_string(i * 37), style);
        labels_.push_back({text.frame, Point(x(random), y(random))});
    }
    TextRenderer::shared().setPacking(false);
}

void BusyScene::step() {
    for (Sprite& s : sprites_) {
        if (s.turning) {
            // Wraps at a full turn: 359 + 3 becomes 2.
            s.degrees = std::fmod(s.degrees + 3.0f, 360.0f);
        }
    }
}

void BusyScene::draw(RenderQueue& queue) const {
    Vertex v[4];
    // Stretches the backdrop over the frame; at 375 x 667 it is scaled by 2 both ways.
    Transform full{kWidth / background_->rect().size.width,   0, 0,
                   kHeight / background_->rect().size.height, 0, 0};
    background_->corners(full, Color(), v);
    queue.addQuad(background_->texture(), v);
    for (const Sprite& s : sprites_) {
        s.frame->corners(placed(s.position, s.frame->originalSize(), s.degrees),
                         Color(255, 255, 255, 220), v);
        queue.addQuad(s.frame->texture(), v);
    }
    for (const Label& l : labels_) {
        l.frame->corners(placed(l.position, l.frame->originalSize(), 0), Color(), v);
        queue.addQuad(l.frame->texture(), v);
    }
}

void BusyScene::copyEach(SdlRenderer& renderer) const {
    Color faded(255, 255, 255, 220);
    renderer.copyTexture(background_->texture(), background_->rect(), Rect(0, 0, kWidth, kHeight),
                         0, Color());
    for (const Sprite& s : sprites_) {
        // Turns a centre with y counted from the bottom into a top left corner with y counted from
        // the top: a centre of (100, 1234) gives (62.5, 62.5). With y reversed the angle changes
        // sign too.
        Rect to(s.position.x - kCell / 2, kHeight - s.position.y - kCell / 2, kCell, kCell);
        renderer.copyTexture(s.frame->texture(), s.frame->rect(), to, -s.degrees, faded);
    }
    for (const Label& l : labels_) {
        Size size = l.frame->originalSize();
        Rect to(l.position.x - size.width / 2, kHeight - l.position.y - size.height / 2, size.width,
                size.height);
        renderer.copyTexture(l.frame->texture(), l.frame->rect(), to, 0, Color());
    }
}

}  // namespace bench
