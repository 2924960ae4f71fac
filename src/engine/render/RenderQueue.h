#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Vertex.h"

namespace engine {

class Renderer;
class Texture;
class View;

// What the node tree draws into during one frame. Nodes add quads in draw order, in scene units;
// the queue maps them to window pixels through the View and gathers them into as few batches
// (one renderer call each) as the picture allows, all sent when the frame ends.
//
// How the batches stay few:
// - A quad joins an earlier batch of its texture when nothing it would be moved in front of
//   overlaps it, so the drawn picture is the same as in strict order.
// - A small solid quad (null texture) that cannot join an untextured batch joins one whose
//   texture carries a solid texel (see Texture::solidTexel), sampling that white texel; a large
//   one is drawn untextured, which costs a software rasteriser far less to fill.
// - Clips cut the geometry on the CPU (exactly, texture coordinates along) instead of setting a
//   scissor, so a clip ends no batch.
//
// What a later opaque quad wholly covers is not sent: a solid, fully opaque, unturned quad (a
// screen's own background, a panel) paints every pixel inside it over whatever was drawn there,
// so the pieces drawn before it that lie within it would cost the rasteriser their fill and
// change no pixel. A screen laid over another is then drawn alone.
//
// The queue keeps the batches of the last frame it sent, so that the next one can tell which
// window pixels differ from what is on screen (`damageSinceLastFrame`): where a renderer keeps
// its last frame, only those are drawn again.
//
// Corner order of a quad: bottom-left, bottom-right, top-left, top-right (as seen unrotated).
class RenderQueue {
  public:
    RenderQueue(Renderer& renderer, const View& view);

    // Starts a frame: counters back to zero, clips and batches dropped. The queue keeps its
    // buffers from frame to frame, so a steady frame allocates nothing.
    void beginFrame();

    void addQuad(const Texture* texture, const Vertex (&corners)[4]);
    // Clips everything added until the matching popClip() to the rectangle (scene units),
    // intersected with any clip already pushed. The edges are those of the window pixels the
    // rectangle touches.
    void pushClip(const Rect& sceneRect);
    void popClip();
    // Sends the batches to the renderer in order; called at the end of the frame. With `area`
    // (window pixels), batches and pieces of geometry that lie wholly outside it are left out:
    // the renderer redraws only that area, and a small one costs the rasteriser no triangles
    // from elsewhere in the window. Pieces that a later opaque quad covers wherever they touch
    // the area (the window, without one) are left out too.
    void flush(const Rect* area = nullptr);
    // The two halves of a flush, for a frame drawn again in several areas: the batches that
    // touch `area` (all of them without one), once for each area the renderer clips to in turn,
    // then `frameSent` once, which makes them the last frame. A frame the renderer shows from a
    // picture it kept is sent without its batches: `frameSent` alone.
    void sendBatches(const Rect* area);
    // For a frame that only adds to the last one (`damage.over`), drawn over it: the added pieces
    // that touch `area`.
    struct Damage;
    void sendAdded(const Damage& damage, const Rect& area);
    void frameSent();

    // Everything this frame draws in `area` (window pixels) as a flush to it would send it, in
    // `picture` as bytes: the pieces of geometry that touch the area, in order, with the
    // textures they sample (by stamp, which changes with the texture's pixels). Two frames of
    // equal pictures draw the same pixels there, over the same clear colour.
    void describeArea(const Rect& area, std::vector<std::uint8_t>& picture) const;

    // The window pixels where this frame's batches differ from those of the last frame sent:
    // the triangles that moved or changed (where they were and where they are now), the
    // pieces of geometry added, removed or cut into other triangles, the triangles that sample
    // the part of their texture whose pixels changed (a text added to a shared page), and the
    // whole of batches whose texture changed, whose texture cannot tell which of its pixels
    // changed, or that came or went. Batches and pieces alike at the
    // start and at the end of a frame are paired, so one added or taken away in the middle
    // (a shape picked up, a ghost shown) damages only itself. Nothing when the frame is the
    // same picture; the whole output when no frame was sent yet.
    //
    // `areas` holds them as at most kMostAreas rectangles of whole pixels that neither overlap
    // nor lie within kJoinGap pixels of each other (changes far apart, such as a dragged shape
    // and a small flicker in a corner, are drawn again each on its own, not with everything
    // between them); `area` is their bounds.
    //
    // `again` holds the parts of `areas` to be cleared and drawn again whole: all of them, but
    // for a frame that only adds to the last one (a screen or a popup laid over what showed,
    // under whatever stays on top of everything, such as a banner). That frame need not draw
    // the picture under what it adds again: `over` holds the parts of `areas` to be drawn over
    // the last frame as it is, sending only the added pieces (sendAdded), which lie at `added`;
    // `again` then holds the parts where what stays on top lies over them. `over` is empty for
    // any other frame.
    //
    // Where the pieces a frame adds to the last one lie in it: from piece `firstPiece` of batch
    // `firstBatch` up to batch `endBatch`; the batches from there on are the last frame's.
    struct AddedRange {
        std::size_t firstBatch = 0;
        std::size_t firstPiece = 0;
        std::size_t endBatch = 0;
    };
    struct Damage {
        bool any = false;
        Rect area;
        std::vector<Rect> areas;
        std::vector<Rect> over;
        std::vector<Rect> again;
        std::optional<AddedRange> added;
    };
    static constexpr std::size_t kMostAreas = 4;
    static constexpr float kJoinGap = 16;
    Damage damageSinceLastFrame() const;

    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }

  private:
    // Where one piece of geometry lies in its batch's buffers, and its window-pixel bounds.
    struct PieceSpan {
        Rect bounds;
        // The whole window pixels the piece paints opaquely (empty for a piece that lets what
        // lies under it show anywhere).
        Rect cover;
        // Whether a later piece's cover hides it in the area being sent.
        bool hidden = false;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };

    struct Batch {
        const Texture* texture = nullptr;
        // The texture's stamp when the batch was sent.
        unsigned long textureStamp = 0;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        // Each piece of geometry in the order added, and the bounds of them all.
        std::vector<PieceSpan> pieces;
        Rect bounds;
        // How many of the pieces are hidden in the area being sent.
        std::size_t hiddenPieces = 0;
    };

    // Corners of the geometry about to be added, in window pixels, and its triangles.
    struct Piece {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        Rect bounds;
        Rect cover;
    };
    // The most covers that hide pieces in one area: the largest are kept, as a screen's
    // background or panel hides the most.
    static constexpr std::size_t kMostCovers = 8;

    bool cutToClip(const Vertex (&window)[4]);
    void addTriangle(const Vertex (&triangle)[3], const Rect& clip);
    Batch& batchFor(const Texture* texture, const Rect& bounds);
    Batch& openBatch(const Texture* texture);
    void append(Batch& batch, const Texture* texture);
    static bool overlaps(const Batch& batch, const Rect& bounds);
    static void addDifference(const Batch& before, const Batch& now, std::vector<Rect>& damage);
    static bool sameLayout(const Batch& a, const PieceSpan& p, const Batch& b, const PieceSpan& q);
    static bool samePiece(const Batch& a, const PieceSpan& p, const Batch& b, const PieceSpan& q);
    static std::size_t splitOfUnpaired(const Batch& before, const Batch& now, std::size_t head,
                                       std::size_t paired, std::size_t skipWas, std::size_t skipIs);
    static void addPieceDifference(const Batch& before, const PieceSpan& was, const Batch& now,
                                   const PieceSpan& is, std::vector<Rect>& damage);
    static void addMovedTriangles(const Batch& before, const PieceSpan& was, const Batch& now,
                                  const PieceSpan& is, std::vector<Rect>& damage);
    static std::vector<Rect> joinAreas(const std::vector<Rect>& damaged, const Rect& output);
    std::optional<AddedRange> addedSinceLastFrame() const;
    static bool sameBatch(const Batch& was, const Batch& is, std::size_t pieces);
    Rect onTopOfAdded(const AddedRange& added) const;
    static void splitForOver(Damage& damage, const Rect& onTop);
    void sendFrom(const Rect* area, std::size_t firstBatch, std::size_t firstPiece,
                  std::size_t endBatch);
    void findHidden(const Rect& area);
    bool hiddenByCovers(const Rect& visible) const;
    void addCover(const Rect& cover);
    void sendBatch(const Batch& batch, const Rect* area, std::size_t firstPiece);

    Renderer& renderer_;
    const View& view_;
    // Batches in draw order; only the first `openBatches_` are this frame's, the rest keep their
    // buffers for later frames.
    std::vector<Batch> batches_;
    std::size_t openBatches_ = 0;
    // The batches of the last frame sent, first `drawnBatches_` of them.
    std::vector<Batch> drawn_;
    std::size_t drawnBatches_ = 0;
    bool sentFrame_ = false;
    Piece piece_;
    // The triangles of a batch that touch the area being drawn again.
    std::vector<int> areaIndices_;
    // The covers of the pieces after the one being looked at, within the area being sent.
    std::vector<Rect> covers_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace engine
