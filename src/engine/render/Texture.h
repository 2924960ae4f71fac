#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// A picture the renderer can draw from, `width()` x `height()` pixels. Made by a Renderer from
// an Image; sprites, labels and sprite frames share it through RefPtr. The renderer that made it
// owns the backend object behind `handle()` and frees it when the texture is deleted.
//
// A picture may be held smaller than it was drawn (scaled down to the window it is shown in):
// `contentSize()` is then the size it was drawn at, in which its sprite frames are measured,
// and texture coordinates are taken against it. Unless set it is the size in pixels.
class Texture : public Ref {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    void* handle() const { return handle_; }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    // Pixels per unit of the content size (the smaller of the two axes' ratios).
    float scale() const;

    // Where solid quads may sample this texture so that they join its batches: the texture
    // coordinates of the middle of a white, fully opaque square (at least 2 x 2 pixels, so that
    // linear filtering reads only white). Nothing when the texture carries no such square.
    const std::optional<Point>& solidTexel() const { return solidTexel_; }
    void setSolidTexel(Point texCoord) { solidTexel_ = texCoord; }

    // Differs between any two textures and changes whenever the pixels of this one do, so that
    // a frame can tell whether what it drew from a texture is still what is on screen.
    unsigned long stamp() const { return stamp_; }
    // Any of the pixels may have changed.
    void pixelsChanged() {
        stamp_ = nextStamp();
        wholeChange_ = stamp_;
        changes_.clear();
    }
    // Only the pixels of `area` (texture pixels) changed: a text added to a shared page leaves
    // what the others drew from it as it was.
    void pixelsChanged(const Rect& area);
    // Where the pixels changed after the texture had `stamp`, in texture coordinates (grown by a
    // pixel, which filtering may read); nothing when that is not known and all may differ.
    std::optional<Rect> changedSince(unsigned long stamp) const;

  protected:
    Texture(int width, int height, void* handle)
        : width_(width),
          height_(height),
          handle_(handle),
          stamp_(nextStamp()),
          wholeChange_(stamp_),
          contentSize_(static_cast<float>(width), static_cast<float>(height)) {}

    // For the renderer that made it: the texture now holds other pixels, of another size, in
    // another backend object (the old one is the renderer's to free). The content size stays.
    void replaced(int width, int height, void* handle) {
        width_ = width;
        height_ = height;
        handle_ = handle;
        pixelsChanged();
    }

  private:
    struct Change {
        unsigned long stamp;
        Rect area;
    };
    // The changes of parts since the last whole one, the latest kKeptChanges of them.
    static constexpr std::size_t kKeptChanges = 16;

    static unsigned long nextStamp() {
        static unsigned long last = 0;
        return ++last;
    }

    int width_;
    int height_;
    void* handle_;
    unsigned long stamp_;
    // Nothing is known of changes before this stamp.
    unsigned long wholeChange_;
    std::vector<Change> changes_;
    Size contentSize_;
    std::optional<Point> solidTexel_;
};

inline void Texture::pixelsChanged(const Rect& area) {
    stamp_ = nextStamp();
    if (width_ <= 0 || height_ <= 0) {
        pixelsChanged();
        return;
    }
    if (changes_.size() == kKeptChanges) {
        wholeChange_ = changes_.front().stamp;
        changes_.erase(changes_.begin());
    }
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    const float x0 = std::max(0.0f, area.minX() - 1) / w;
    const float y0 = std::max(0.0f, area.minY() - 1) / h;
    const float x1 = std::min(w, area.maxX() + 1) / w;
    const float y1 = std::min(h, area.maxY() + 1) / h;
    changes_.push_back({stamp_, Rect(x0, y0, x1 - x0, y1 - y0)});
}

inline std::optional<Rect> Texture::changedSince(unsigned long stamp) const {
    if (stamp < wholeChange_) {
        return std::nullopt;
    }
    std::optional<Rect> changed;
    for (const Change& change : changes_) {
        if (change.stamp <= stamp) {
            continue;
        }
        if (!changed) {
            changed = change.area;
            continue;
        }
        const float x0 = std::min(changed->minX(), change.area.minX());
        const float y0 = std::min(changed->minY(), change.area.minY());
        const float x1 = std::max(changed->maxX(), change.area.maxX());
        const float y1 = std::max(changed->maxY(), change.area.maxY());
        changed = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return changed ? changed : Rect();
}

inline float Texture::scale() const {
    if (contentSize_.width <= 0 || contentSize_.height <= 0) {
        return 1.0f;
    }
    return std::min(static_cast<float>(width_) / contentSize_.width,
                    static_cast<float>(height_) / contentSize_.height);
}

}  // namespace engine
