#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Vertex.h"

namespace engine {

class Renderer;
class Texture;
class View;

// What the node tree draws into during one frame. Nodes add quads in draw order, in scene units;
// the queue maps them to window pixels through the View, merges consecutive quads of one texture
// into one batch, and hands each batch to the Renderer when the texture or the clip changes or
// the frame ends. A null texture draws a solid colour.
//
// Corner order of a quad: bottom-left, bottom-right, top-left, top-right (as seen unrotated).
class RenderQueue {
public:
    RenderQueue(Renderer& renderer, const View& view);

    // Starts a frame: counters back to zero, clips dropped. The queue keeps its buffers from
    // frame to frame, so a steady frame allocates nothing.
    void beginFrame();

    void addQuad(const Texture* texture, const Vertex (&corners)[4]);
    // Clips everything added until the matching popClip() to the rectangle (scene units),
    // intersected with any clip already pushed.
    void pushClip(const Rect& sceneRect);
    void popClip();
    // Sends what is pending to the renderer; called at the end of the frame.
    void flush();

    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }

private:
    void flushBatch();
    void applyClip();

    Renderer& renderer_;
    const View& view_;
    const Texture* batchTexture_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace engine
