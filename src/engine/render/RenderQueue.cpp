#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleClip.h"
#include "engine/render/View.h"

namespace engine {

namespace {

// How far back a quad may look for a batch to join: a bound on the work per quad in frames of
// many small batches. Past it the quad starts a batch of its own, which is always correct.
constexpr std::size_t kLookBackBatches = 32;
constexpr std::size_t kLookBackPieces = 1024;
// Window pixels from which a solid quad is drawn untextured even where that costs a batch: a
// software rasteriser fills a large area about three times as fast without sampling a texel (a
// veil over the whole window, 0.9 ms against 2.6 on two of Mesa's threads).
constexpr float kSolidTexelMostPixels = 128 * 128;

// Corners are bottom-left, bottom-right, top-left, top-right.
constexpr int kQuadIndices[] = {0, 1, 2, 1, 3, 2};

Rect boundsOf(const std::vector<Vertex>& vertices) {
    float minX = vertices.front().position.x, maxX = minX;
    float minY = vertices.front().position.y, maxY = minY;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

unsigned long stampOf(const Texture* texture) {
    return texture ? texture->stamp() : 0;
}

Rect triangleBounds(Point a, Point b, Point c) {
    const float minX = std::min({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y});
    return {minX, minY, std::max({a.x, b.x, c.x}) - minX, std::max({a.y, b.y, c.y}) - minY};
}

Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.minX(), b.minX());
    float y0 = std::min(a.minY(), b.minY());
    float x1 = std::max(a.maxX(), b.maxX());
    float y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

// The window pixels a rectangle touches, as a scissor would keep them.
Rect wholePixels(const Rect& r) {
    float x0 = std::floor(r.minX());
    float y0 = std::floor(r.minY());
    float x1 = std::ceil(r.maxX());
    float y1 = std::ceil(r.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// How many items two sequences of `before` and `now` items have alike at their start, and then
// at their end (`alike(i, j)`, i in the first and j in the second).
struct AlikeEnds {
    std::size_t head = 0;
    std::size_t tail = 0;
};

template <typename Alike>
AlikeEnds alikeEnds(std::size_t before, std::size_t now, Alike alike) {
    const std::size_t shorter = std::min(before, now);
    AlikeEnds ends;
    while (ends.head < shorter && alike(ends.head, ends.head)) {
        ++ends.head;
    }
    while (ends.tail < shorter - ends.head && alike(before - 1 - ends.tail, now - 1 - ends.tail)) {
        ++ends.tail;
    }
    return ends;
}

// Pairs the items two sequences have alike at their start and at their end: `paired(i, j)` for
// each such pair, then `leftBefore(i)` and `leftNow(j)` for the items between, which one frame
// has and the other has not or has changed.
template <typename Alike, typename Paired, typename LeftBefore, typename LeftNow>
void pairEnds(std::size_t before, std::size_t now, Alike alike, Paired paired,
              LeftBefore leftBefore, LeftNow leftNow) {
    const auto [head, tail] = alikeEnds(before, now, alike);
    for (std::size_t i = 0; i < head; ++i) {
        paired(i, i);
    }
    for (std::size_t k = 0; k < tail; ++k) {
        paired(before - 1 - k, now - 1 - k);
    }
    for (std::size_t i = head; i < before - tail; ++i) {
        leftBefore(i);
    }
    for (std::size_t j = head; j < now - tail; ++j) {
        leftNow(j);
    }
}

// Whether two rectangles share a point, edges included: a triangle that samples one texel has
// bounds of no size.
bool touches(const Rect& a, const Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
           b.minY() <= a.maxY();
}

// The triangles that sample `texels` (texture coordinates), where they lie.
void addSampling(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                 const Rect& texels, std::vector<Rect>& damage) {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        if (touches(texels, triangleBounds(a.texCoord, b.texCoord, c.texCoord))) {
            damage.push_back(triangleBounds(a.position, b.position, c.position));
        }
    }
}

// The whole pixels a rectangle holds: those it covers to their edges.
Rect innerPixels(const Rect& r) {
    const float x0 = std::ceil(r.minX());
    const float y0 = std::ceil(r.minY());
    const float x1 = std::floor(r.maxX());
    const float y1 = std::floor(r.maxY());
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool isEmpty(const Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}

// Whether the quad (corners in the queue's order) is a rectangle of the window's axes, turned by
// a multiple of a right angle at most: it then covers its bounds exactly, as do its parts a clip
// keeps.
bool alongTheAxes(const Vertex (&v)[4]) {
    const Point &bl = v[0].position, &br = v[1].position, &tl = v[2].position, &tr = v[3].position;
    const bool upright = bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x;
    const bool turned = bl.x == br.x && tl.x == tr.x && bl.y == tl.y && br.y == tr.y;
    return upright || turned;
}

// A solid quad at full opacity paints its colour over whatever lies under it.
bool paintsOver(const Texture* texture, const Vertex (&v)[4]) {
    return texture == nullptr &&
           std::all_of(std::begin(v), std::end(v),
                       [](const Vertex& c) { return c.color.a == 255; }) &&
           alongTheAxes(v);
}

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.position == b.position && a.color == b.color && a.texCoord == b.texCoord;
}

void sampleSolidTexel(Vertex* first, Vertex* last, Point texel) {
    for (Vertex* v = first; v != last; ++v) {
        v->texCoord = texel;
    }
}

}  // namespace

RenderQueue::RenderQueue(Renderer& renderer, const View& view) : renderer_(renderer), view_(view) {}

void RenderQueue::beginFrame() {
    for (std::size_t i = 0; i < openBatches_; ++i) {
        batches_[i].vertices.clear();
        batches_[i].indices.clear();
        batches_[i].pieces.clear();
    }
    openBatches_ = 0;
    clips_.clear();
    drawCalls_ = 0;
    quads_ = 0;
}

void RenderQueue::addQuad(const Texture* texture, const Vertex (&corners)[4]) {
    Vertex window[4];
    for (int i = 0; i < 4; ++i) {
        window[i] = corners[i];
        window[i].position = view_.sceneToWindow(corners[i].position);
    }
    piece_.vertices.clear();
    piece_.indices.clear();
    if (clips_.empty()) {
        piece_.vertices.assign(window, window + 4);
        piece_.indices.assign(std::begin(kQuadIndices), std::end(kQuadIndices));
    } else if (!cutToClip(window)) {
        return;
    }
    piece_.bounds = boundsOf(piece_.vertices);
    piece_.cover = paintsOver(texture, window) ? innerPixels(piece_.bounds) : Rect();
    append(batchFor(texture, piece_.bounds), texture);
    ++quads_;
}

bool RenderQueue::cutToClip(const Vertex (&window)[4]) {
    const Rect& clip = clips_.back();
    if (clip.size.width <= 0 || clip.size.height <= 0) {
        return false;
    }
    piece_.vertices.assign(window, window + 4);
    Rect bounds = boundsOf(piece_.vertices);
    if (contains(clip, bounds)) {
        piece_.indices.assign(std::begin(kQuadIndices), std::end(kQuadIndices));
        return true;
    }
    piece_.vertices.clear();
    if (!bounds.intersects(clip)) {
        return false;
    }
    // The renderer draws a quad as the triangles (0, 1, 2) and (1, 3, 2); each is cut alone so
    // that the kept parts interpolate exactly as the whole would have.
    addTriangle({window[0], window[1], window[2]}, clip);
    addTriangle({window[1], window[3], window[2]}, clip);
    return !piece_.indices.empty();
}

void RenderQueue::addTriangle(const Vertex (&triangle)[3], const Rect& clip) {
    Vertex kept[7];
    int count = clipTriangle(triangle, clip, kept);
    int first = static_cast<int>(piece_.vertices.size());
    piece_.vertices.insert(piece_.vertices.end(), kept, kept + count);
    for (int i = 1; i + 1 < count; ++i) {
        piece_.indices.insert(piece_.indices.end(), {first, first + i, first + i + 1});
    }
}

bool RenderQueue::overlaps(const Batch& batch, const Rect& bounds) {
    if (!batch.bounds.intersects(bounds)) {
        return false;
    }
    // Newest first: what was drawn last lies nearest, so a hit comes soonest there.
    return std::any_of(batch.pieces.rbegin(), batch.pieces.rend(),
                       [&](const PieceSpan& piece) { return piece.bounds.intersects(bounds); });
}

RenderQueue::Batch& RenderQueue::batchFor(const Texture* texture, const Rect& bounds) {
    // Walk back through the batches this quad may be drawn before (none of them overlaps it).
    // A textured quad takes the latest batch of its texture. A solid quad goes on to the
    // earliest batch it can join, which is most often the one its textured neighbours reach
    // too; it prefers untextured batches, as a flat fill costs less than sampling a texture on
    // software rasterisers, and samples a white texel only where that saves a batch and the quad
    // is small.
    Batch* untextured = nullptr;
    Batch* withTexel = nullptr;
    std::size_t piecesPassed = 0;
    for (std::size_t back = 0; back < openBatches_ && back < kLookBackBatches; ++back) {
        Batch& batch = batches_[openBatches_ - 1 - back];
        if (texture != nullptr && batch.texture == texture) {
            return batch;
        }
        if (texture == nullptr && batch.texture == nullptr) {
            untextured = &batch;
        } else if (texture == nullptr && batch.texture->solidTexel()) {
            withTexel = &batch;
        }
        piecesPassed += batch.pieces.size();
        if (piecesPassed > kLookBackPieces || overlaps(batch, bounds)) {
            break;
        }
    }
    if (untextured) {
        return *untextured;
    }
    const bool small = bounds.size.width * bounds.size.height < kSolidTexelMostPixels;
    return withTexel && small ? *withTexel : openBatch(texture);
}

RenderQueue::Batch& RenderQueue::openBatch(const Texture* texture) {
    if (openBatches_ == batches_.size()) {
        batches_.emplace_back();
    }
    Batch& batch = batches_[openBatches_++];
    batch.texture = texture;
    return batch;
}

void RenderQueue::append(Batch& batch, const Texture* texture) {
    const int first = static_cast<int>(batch.vertices.size());
    const int firstIndex = static_cast<int>(batch.indices.size());
    batch.vertices.insert(batch.vertices.end(), piece_.vertices.begin(), piece_.vertices.end());
    if (texture == nullptr && batch.texture != nullptr) {
        sampleSolidTexel(batch.vertices.data() + first,
                         batch.vertices.data() + batch.vertices.size(),
                         *batch.texture->solidTexel());
    }
    for (int index : piece_.indices) {
        batch.indices.push_back(first + index);
    }
    batch.bounds = batch.pieces.empty() ? piece_.bounds : unite(batch.bounds, piece_.bounds);
    PieceSpan span;
    span.bounds = piece_.bounds;
    span.cover = piece_.cover;
    span.firstVertex = first;
    span.vertexCount = static_cast<int>(piece_.vertices.size());
    span.firstIndex = firstIndex;
    span.indexCount = static_cast<int>(piece_.indices.size());
    batch.pieces.push_back(span);
}

void RenderQueue::pushClip(const Rect& sceneRect) {
    Rect pixels = wholePixels(view_.sceneToWindow(sceneRect));
    clips_.push_back(clips_.empty() ? pixels : clips_.back().intersection(pixels));
}

void RenderQueue::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

void RenderQueue::flush(const Rect* area) {
    sendBatches(area);
    frameSent();
}

void RenderQueue::sendBatches(const Rect* area) {
    sendFrom(area, 0, 0, openBatches_);
}

void RenderQueue::sendAdded(const Damage& damage, const Rect& area) {
    if (const std::optional<AddedRange>& added = damage.added) {
        sendFrom(&area, added->firstBatch, added->firstPiece, added->endBatch);
    }
}

// The batches from `firstBatch` (from its piece `firstPiece` on) to before `endBatch`; hidden
// pieces are found among all of the frame's.
void RenderQueue::sendFrom(const Rect* area, std::size_t firstBatch, std::size_t firstPiece,
                           std::size_t endBatch) {
    const Size output = renderer_.outputSize();
    findHidden(area ? *area : Rect(0, 0, output.width, output.height));
    for (std::size_t i = firstBatch; i < endBatch; ++i) {
        const Batch& batch = batches_[i];
        if (batch.indices.empty() || (area && !batch.bounds.intersects(*area)) ||
            batch.hiddenPieces == batch.pieces.size()) {
            continue;
        }
        sendBatch(batch, area, i == firstBatch ? firstPiece : 0);
    }
}

// From the last piece drawn back to the first, keeping the covers of those passed: a piece that
// one of them holds wherever it touches `area` is hidden there.
void RenderQueue::findHidden(const Rect& area) {
    covers_.clear();
    for (std::size_t i = openBatches_; i-- > 0;) {
        Batch& batch = batches_[i];
        batch.hiddenPieces = 0;
        for (auto piece = batch.pieces.rbegin(); piece != batch.pieces.rend(); ++piece) {
            piece->hidden = hiddenByCovers(wholePixels(piece->bounds).intersection(area));
            if (piece->hidden) {
                ++batch.hiddenPieces;
            } else if (!isEmpty(piece->cover)) {
                addCover(piece->cover.intersection(area));
            }
        }
    }
}

bool RenderQueue::hiddenByCovers(const Rect& visible) const {
    return !isEmpty(visible) && std::any_of(covers_.begin(), covers_.end(),
                                            [&](const Rect& c) { return contains(c, visible); });
}

void RenderQueue::addCover(const Rect& cover) {
    auto extent = [](const Rect& r) { return r.size.width * r.size.height; };
    if (isEmpty(cover)) {
        return;
    }
    if (covers_.size() < kMostCovers) {
        covers_.push_back(cover);
        return;
    }
    auto smallest =
        std::min_element(covers_.begin(), covers_.end(),
                         [&](const Rect& a, const Rect& b) { return extent(a) < extent(b); });
    if (extent(*smallest) < extent(cover)) {
        *smallest = cover;
    }
}

// The pieces of a batch that touch `area` and are not hidden there, in their order: those that
// miss it cannot change a pixel inside the renderer's clip to it.
void RenderQueue::sendBatch(const Batch& batch, const Rect* area, std::size_t firstPiece) {
    const std::vector<int>* indices = &batch.indices;
    if (area || batch.hiddenPieces > 0 || firstPiece > 0) {
        areaIndices_.clear();
        for (std::size_t k = firstPiece; k < batch.pieces.size(); ++k) {
            const PieceSpan& piece = batch.pieces[k];
            if (!piece.hidden && (!area || piece.bounds.intersects(*area))) {
                const auto first = batch.indices.begin() + piece.firstIndex;
                areaIndices_.insert(areaIndices_.end(), first, first + piece.indexCount);
            }
        }
        if (areaIndices_.empty()) {
            return;
        }
        indices = &areaIndices_;
    }
    renderer_.drawTriangles(batch.texture, batch.vertices.data(),
                            static_cast<int>(batch.vertices.size()), indices->data(),
                            static_cast<int>(indices->size()));
    ++drawCalls_;
}

void RenderQueue::frameSent() {
    // The pixels shown are those the textures have now; a later change of them is damage.
    for (std::size_t i = 0; i < openBatches_; ++i) {
        batches_[i].textureStamp = stampOf(batches_[i].texture);
    }
    // What was sent becomes the last frame; the buffers of the one before are reused.
    std::swap(batches_, drawn_);
    std::swap(openBatches_, drawnBatches_);
    sentFrame_ = true;
}

void RenderQueue::describeArea(const Rect& area, std::vector<std::uint8_t>& picture) const {
    picture.clear();
    auto add = [&picture](const void* bytes, std::size_t size) {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        picture.insert(picture.end(), first, first + size);
    };
    for (std::size_t i = 0; i < openBatches_; ++i) {
        const Batch& batch = batches_[i];
        if (batch.indices.empty() || !batch.bounds.intersects(area)) {
            continue;
        }
        // Each batch and piece is marked, so that no two different pictures read the same.
        const unsigned long stamp = stampOf(batch.texture);
        picture.push_back('B');
        add(&stamp, sizeof stamp);
        for (const PieceSpan& piece : batch.pieces) {
            if (!piece.bounds.intersects(area)) {
                continue;
            }
            picture.push_back('P');
            add(&piece.vertexCount, sizeof piece.vertexCount);
            add(&piece.indexCount, sizeof piece.indexCount);
            add(batch.vertices.data() + piece.firstVertex, sizeof(Vertex) * piece.vertexCount);
            for (int k = 0; k < piece.indexCount; ++k) {
                const int corner = batch.indices[piece.firstIndex + k] - piece.firstVertex;
                add(&corner, sizeof corner);
            }
        }
    }
}

RenderQueue::Damage RenderQueue::damageSinceLastFrame() const {
    const Size output = renderer_.outputSize();
    const Rect whole(0, 0, output.width, output.height);
    if (!sentFrame_) {
        Damage all;
        all.any = true;
        all.area = whole;
        all.areas = {whole};
        return all;
    }
    std::vector<Rect> damaged;
    auto addBounds = [&damaged](const Batch& batch) {
        if (!batch.indices.empty()) {
            damaged.push_back(batch.bounds);
        }
    };
    pairEnds(
        drawnBatches_, openBatches_,
        [this](std::size_t i, std::size_t j) { return drawn_[i].texture == batches_[j].texture; },
        [&](std::size_t i, std::size_t j) { addDifference(drawn_[i], batches_[j], damaged); },
        [&](std::size_t i) { addBounds(drawn_[i]); },
        [&](std::size_t j) { addBounds(batches_[j]); });
    Damage damage;
    damage.areas = joinAreas(damaged, whole);
    for (const Rect& area : damage.areas) {
        damage.area = damage.any ? unite(damage.area, area) : area;
        damage.any = true;
    }
    damage.added = damage.any ? addedSinceLastFrame() : std::nullopt;
    if (damage.added) {
        splitForOver(damage, onTopOfAdded(*damage.added));
    } else {
        damage.again = damage.areas;
    }
    return damage;
}

// The first `pieces` pieces of `is` are those of `was`, from the same texture as it was then.
bool RenderQueue::sameBatch(const Batch& was, const Batch& is, std::size_t pieces) {
    if (was.texture != is.texture || was.textureStamp != stampOf(is.texture) ||
        is.pieces.size() < pieces || was.pieces.size() < pieces) {
        return false;
    }
    for (std::size_t k = 0; k < pieces; ++k) {
        if (!samePiece(was, was.pieces[k], is, is.pieces[k])) {
            return false;
        }
    }
    return true;
}

// The frame is the last one with pieces put in at one place: its batches begin with the last
// frame's first ones, alike piece for piece (the last of them perhaps with more pieces after its
// own), and end with the rest of the last frame's, alike whole; the new batches lie between.
std::optional<RenderQueue::AddedRange> RenderQueue::addedSinceLastFrame() const {
    if (!sentFrame_ || drawnBatches_ == 0 || openBatches_ < drawnBatches_) {
        return std::nullopt;
    }
    auto alikeWhole = [](const Batch& was, const Batch& is) {
        return was.pieces.size() == is.pieces.size() && sameBatch(was, is, is.pieces.size());
    };
    std::size_t tail = 0;
    while (tail < drawnBatches_ - 1 &&
           alikeWhole(drawn_[drawnBatches_ - 1 - tail], batches_[openBatches_ - 1 - tail])) {
        ++tail;
    }
    const std::size_t head = drawnBatches_ - tail;
    for (std::size_t i = 0; i + 1 < head; ++i) {
        if (!alikeWhole(drawn_[i], batches_[i])) {
            return std::nullopt;
        }
    }
    if (!sameBatch(drawn_[head - 1], batches_[head - 1], drawn_[head - 1].pieces.size())) {
        return std::nullopt;
    }
    AddedRange added{head - 1, drawn_[head - 1].pieces.size(), openBatches_ - tail};
    if (added.endBatch == head && batches_[head - 1].pieces.size() == added.firstPiece) {
        return std::nullopt;
    }
    return added;
}

// The whole pixels of what the last frame drew after the added pieces and over them, around all
// of it; nothing when that lies clear of them.
Rect RenderQueue::onTopOfAdded(const AddedRange& added) const {
    auto grown = [](const Rect& r) {
        const Rect pixels = wholePixels(r);
        return Rect(pixels.origin.x - 1, pixels.origin.y - 1, pixels.size.width + 2,
                    pixels.size.height + 2);
    };
    std::vector<Rect> addedBounds;
    for (std::size_t i = added.firstBatch; i < added.endBatch; ++i) {
        const std::vector<PieceSpan>& pieces = batches_[i].pieces;
        for (std::size_t k = i == added.firstBatch ? added.firstPiece : 0; k < pieces.size(); ++k) {
            addedBounds.push_back(grown(pieces[k].bounds));
        }
    }
    std::optional<Rect> onTop;
    for (std::size_t i = added.endBatch; i < openBatches_; ++i) {
        for (const PieceSpan& piece : batches_[i].pieces) {
            const Rect pixels = grown(piece.bounds);
            if (std::any_of(addedBounds.begin(), addedBounds.end(),
                            [&](const Rect& a) { return a.intersects(pixels); })) {
                onTop = onTop ? unite(*onTop, pixels) : pixels;
            }
        }
    }
    return onTop.value_or(Rect());
}

// Each damaged area is drawn over, but where what stays on top lies: there it is drawn again.
void RenderQueue::splitForOver(Damage& damage, const Rect& onTop) {
    for (const Rect& area : damage.areas) {
        const Rect again = area.intersection(onTop);
        if (isEmpty(again)) {
            damage.over.push_back(area);
            continue;
        }
        damage.again.push_back(again);
        // The parts of the area above, below, left and right of the part drawn again.
        const Rect parts[] = {
            {area.minX(), area.minY(), area.size.width, again.minY() - area.minY()},
            {area.minX(), again.maxY(), area.size.width, area.maxY() - again.maxY()},
            {area.minX(), again.minY(), again.minX() - area.minX(), again.size.height},
            {again.maxX(), again.minY(), area.maxX() - again.maxX(), again.size.height},
        };
        for (const Rect& part : parts) {
            if (!isEmpty(part)) {
                damage.over.push_back(part);
            }
        }
    }
}

// Whole pixels and one more around each (a pixel that an edge only touches changes too), joined
// while two lie within the gap of each other, then the pair that grows least when joined until
// few enough are left.
std::vector<Rect> RenderQueue::joinAreas(const std::vector<Rect>& damaged, const Rect& output) {
    auto near = [](const Rect& a, const Rect& b) {
        return a.minX() <= b.maxX() + kJoinGap && b.minX() <= a.maxX() + kJoinGap &&
               a.minY() <= b.maxY() + kJoinGap && b.minY() <= a.maxY() + kJoinGap;
    };
    auto extent = [](const Rect& r) { return r.size.width * r.size.height; };
    std::vector<Rect> areas;
    auto join = [&](Rect area) {
        for (std::size_t i = 0; i < areas.size();) {
            if (near(areas[i], area)) {
                area = unite(area, areas[i]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        areas.push_back(area);
    };
    for (const Rect& r : damaged) {
        const Rect pixels = wholePixels(r);
        const Rect grown(pixels.origin.x - 1, pixels.origin.y - 1, pixels.size.width + 2,
                         pixels.size.height + 2);
        const Rect kept = grown.intersection(output);
        if (kept.size.width > 0 && kept.size.height > 0) {
            join(kept);
        }
    }
    while (areas.size() > kMostAreas) {
        std::size_t first = 0;
        std::size_t second = 1;
        float leastGrowth = -1;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const float growth =
                    extent(unite(areas[i], areas[j])) - extent(areas[i]) - extent(areas[j]);
                if (leastGrowth < 0 || growth < leastGrowth) {
                    leastGrowth = growth;
                    first = i;
                    second = j;
                }
            }
        }
        const Rect joined = unite(areas[first], areas[second]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(second));
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(first));
        join(joined);
    }
    return areas;
}

// Pieces the same at the start and at the end of the batch are left alone. Between them the
// pieces of the two frames are paired in order, past the run that only the longer one has (a
// piece added or taken away shifts those after it), placed where the most pairs come out the
// same; the run is damaged where it lies.
void RenderQueue::addDifference(const Batch& before, const Batch& now, std::vector<Rect>& damage) {
    // Where the texture's pixels changed since the batch was drawn from it, when only a part of
    // them did: the triangles that sample that part are drawn again, wherever they lie.
    std::optional<Rect> changedTexels;
    if (before.texture == now.texture && now.texture &&
        before.textureStamp != now.texture->stamp()) {
        changedTexels = now.texture->changedSince(before.textureStamp);
        if (changedTexels) {
            addSampling(now.vertices, now.indices, *changedTexels, damage);
        }
    }
    if (before.texture != now.texture ||
        (before.textureStamp != stampOf(now.texture) && !changedTexels)) {
        for (const Batch* batch : {&before, &now}) {
            if (!batch->indices.empty()) {
                damage.push_back(batch->bounds);
            }
        }
        return;
    }
    const std::size_t wasCount = before.pieces.size();
    const std::size_t isCount = now.pieces.size();
    auto same = [&](std::size_t i, std::size_t j) {
        return samePiece(before, before.pieces[i], now, now.pieces[j]);
    };
    const auto [head, tail] = alikeEnds(wasCount, isCount, same);
    const std::size_t was = wasCount - head - tail;
    const std::size_t is = isCount - head - tail;
    const std::size_t paired = std::min(was, is);
    const std::size_t skipWas = was - paired;
    const std::size_t skipIs = is - paired;
    const std::size_t split = splitOfUnpaired(before, now, head, paired, skipWas, skipIs);
    for (std::size_t k = 0; k < paired; ++k) {
        const std::size_t past = k < split ? 0 : 1;
        addPieceDifference(before, before.pieces[head + k + past * skipWas], now,
                           now.pieces[head + k + past * skipIs], damage);
    }
    for (std::size_t k = 0; k < skipWas; ++k) {
        damage.push_back(before.pieces[head + split + k].bounds);
    }
    for (std::size_t k = 0; k < skipIs; ++k) {
        damage.push_back(now.pieces[head + split + k].bounds);
    }
}

// Where, among the `paired` pieces after `head`, the run of pieces that only one frame has
// begins: the place that leaves the most pairs the same.
std::size_t RenderQueue::splitOfUnpaired(const Batch& before, const Batch& now, std::size_t head,
                                         std::size_t paired, std::size_t skipWas,
                                         std::size_t skipIs) {
    if (skipWas == 0 && skipIs == 0) {
        return paired;
    }
    auto same = [&](std::size_t i, std::size_t j) {
        return samePiece(before, before.pieces[i], now, now.pieces[j]) ? 1 : 0;
    };
    std::vector<int> sameAfter(paired + 1, 0);
    for (std::size_t k = paired; k-- > 0;) {
        sameAfter[k] = sameAfter[k + 1] + same(head + k + skipWas, head + k + skipIs);
    }
    std::size_t best = 0;
    int mostSame = -1;
    int sameBefore = 0;
    for (std::size_t k = 0; k <= paired; ++k) {
        if (sameBefore + sameAfter[k] > mostSame) {
            mostSame = sameBefore + sameAfter[k];
            best = k;
        }
        if (k < paired) {
            sameBefore += same(head + k, head + k);
        }
    }
    return best;
}

// Two pieces of the same layout damage the triangles that changed; others, where they lie.
void RenderQueue::addPieceDifference(const Batch& before, const PieceSpan& was, const Batch& now,
                                     const PieceSpan& is, std::vector<Rect>& damage) {
    if (!sameLayout(before, was, now, is)) {
        damage.push_back(was.bounds);
        damage.push_back(is.bounds);
        return;
    }
    addMovedTriangles(before, was, now, is, damage);
}

// The same triangles over the piece's own vertices, wherever those lie.
bool RenderQueue::sameLayout(const Batch& a, const PieceSpan& p, const Batch& b,
                             const PieceSpan& q) {
    if (p.vertexCount != q.vertexCount || p.indexCount != q.indexCount) {
        return false;
    }
    for (int k = 0; k < p.indexCount; ++k) {
        if (a.indices[p.firstIndex + k] - p.firstVertex !=
            b.indices[q.firstIndex + k] - q.firstVertex) {
            return false;
        }
    }
    return true;
}

bool RenderQueue::samePiece(const Batch& a, const PieceSpan& p, const Batch& b,
                            const PieceSpan& q) {
    if (!sameLayout(a, p, b, q)) {
        return false;
    }
    for (int k = 0; k < p.vertexCount; ++k) {
        if (!sameVertex(a.vertices[p.firstVertex + k], b.vertices[q.firstVertex + k])) {
            return false;
        }
    }
    return true;
}

void RenderQueue::addMovedTriangles(const Batch& before, const PieceSpan& was, const Batch& now,
                                    const PieceSpan& is, std::vector<Rect>& damage) {
    for (int t = 0; t + 2 < is.indexCount; t += 3) {
        const int* then = &before.indices[was.firstIndex + t];
        const int* corner = &now.indices[is.firstIndex + t];
        if (sameVertex(before.vertices[then[0]], now.vertices[corner[0]]) &&
            sameVertex(before.vertices[then[1]], now.vertices[corner[1]]) &&
            sameVertex(before.vertices[then[2]], now.vertices[corner[2]])) {
            continue;
        }
        damage.push_back(triangleBounds(before.vertices[then[0]].position,
                                        before.vertices[then[1]].position,
                                        before.vertices[then[2]].position));
        damage.push_back(triangleBounds(now.vertices[corner[0]].position,
                                        now.vertices[corner[1]].position,
                                        now.vertices[corner[2]].position));
    }
}

}  // namespace engine
