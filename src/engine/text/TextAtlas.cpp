#include "engine/text/TextAtlas.h"

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr int kPadding = 1;
constexpr int kShelfStep = 8;
// Every page keeps a small white square, so that solid rectangles drawn between texts sample it
// and stay in the page's batch.
constexpr int kSolidSide = 4;

struct Span {
    int begin;
    int end;
};

// One row of places; `free` holds the unused spans of x, sorted and never touching.
struct Shelf {
    int y;
    int height;
    std::vector<Span> free;
};

}  // namespace

class TextAtlas::Page : public Ref {
  public:
    Page(RefPtr<Texture> texture, int size) : texture_(std::move(texture)), size_(size) {}

    Texture* texture() const { return texture_.get(); }

    // Where a w x h place was found (its top-left corner), if anywhere.
    bool allocate(int w, int h, int& x, int& y) {
        Shelf* best = nullptr;
        std::size_t spanIndex = 0;
        int rounded = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
        for (Shelf& shelf : shelves_) {
            // Rows much taller than the picture are left to pictures of their own size.
            if (shelf.height < h || shelf.height > rounded * 2 ||
                (best && shelf.height >= best->height)) {
                continue;
            }
            for (std::size_t i = 0; i < shelf.free.size(); ++i) {
                if (shelf.free[i].end - shelf.free[i].begin >= w) {
                    best = &shelf;
                    spanIndex = i;
                    break;
                }
            }
        }
        if (!best) {
            int height = rounded;
            int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
            if (top + height > size_ || w > size_) {
                return false;
            }
            shelves_.push_back({top, height, {{0, size_}}});
            best = &shelves_.back();
            spanIndex = 0;
        }
        Span& span = best->free[spanIndex];
        x = span.begin;
        y = best->y;
        span.begin += w;
        if (span.begin == span.end) {
            best->free.erase(best->free.begin() + static_cast<std::ptrdiff_t>(spanIndex));
        }
        return true;
    }

    void giveBack(int x, int y, int w) {
        auto shelf = std::find_if(shelves_.begin(), shelves_.end(),
                                  [y](const Shelf& s) { return s.y == y; });
        if (shelf == shelves_.end()) {
            return;
        }
        std::vector<Span>& free = shelf->free;
        auto next = std::lower_bound(free.begin(), free.end(), x,
                                     [](const Span& s, int value) { return s.begin < value; });
        next = free.insert(next, {x, x + w});
        if (next + 1 != free.end() && next->end == (next + 1)->begin) {
            next->end = (next + 1)->end;
            free.erase(next + 1);
        }
        if (next != free.begin() && (next - 1)->end == next->begin) {
            (next - 1)->end = next->end;
            free.erase(next);
        }
        // Empty rows at the bottom give their height back.
        while (!shelves_.empty() && shelves_.back().free.size() == 1 &&
               shelves_.back().free[0].begin == 0 && shelves_.back().free[0].end == size_) {
            shelves_.pop_back();
        }
    }

  private:
    RefPtr<Texture> texture_;
    int size_;
    std::vector<Shelf> shelves_;
};

namespace {

// Reserves the white square on a fresh page; a page with no room or no pixels to change goes
// without one.
void addSolidSquare(Renderer& renderer, TextAtlas::Page& page, int pageSize) {
    const int place = kSolidSide + 2 * kPadding;
    int x = 0;
    int y = 0;
    if (!page.allocate(place, place, x, y)) {
        return;
    }
    Image square(place, place);
    for (int row = 0; row < kSolidSide; ++row) {
        for (int col = 0; col < kSolidSide; ++col) {
            square.setPixel(col + kPadding, row + kPadding, Color(255, 255, 255, 255));
        }
    }
    if (renderer.updateTexture(*page.texture(), x, y, square)) {
        const float middle = kPadding + kSolidSide * 0.5f;
        page.texture()->setSolidTexel(Point((x + middle) / static_cast<float>(pageSize),
                                            (y + middle) / static_cast<float>(pageSize)));
    }
}

// A packed picture: gives its place back when the last reference goes.
class PackedFrame : public SpriteFrame {
  public:
    PackedFrame(RefPtr<TextAtlas::Page> page, int x, int y, int w, int h)
        : SpriteFrame(page->texture(),
                      Rect(static_cast<float>(x + kPadding), static_cast<float>(y + kPadding),
                           static_cast<float>(w), static_cast<float>(h)),
                      false, Point(), Size(static_cast<float>(w), static_cast<float>(h))),
          page_(std::move(page)),
          x_(x),
          y_(y),
          width_(w + 2 * kPadding) {}
    ~PackedFrame() override { page_->giveBack(x_, y_, width_); }

  private:
    RefPtr<TextAtlas::Page> page_;
    int x_;
    int y_;
    int width_;
};

}  // namespace

TextAtlas::TextAtlas(int pageSize) : pageSize_(pageSize) {}

TextAtlas::~TextAtlas() = default;

RefPtr<SpriteFrame> TextAtlas::add(int width, int height, const Image* pixels) {
    Renderer* renderer = Renderer::current();
    int w = width + 2 * kPadding;
    int h = height + 2 * kPadding;
    if (!renderer || width <= 0 || height <= 0 || w > pageSize_ || h > pageSize_) {
        return nullptr;
    }
    if (Renderer::generation() != generation_) {
        pages_.clear();
        generation_ = Renderer::generation();
    }
    int x = 0;
    int y = 0;
    Page* page = nullptr;
    for (RefPtr<Page>& candidate : pages_) {
        if (candidate->allocate(w, h, x, y)) {
            page = candidate.get();
            break;
        }
    }
    if (!page) {
        RefPtr<Page> fresh(
            new Page(renderer->createTexture(Image(pageSize_, pageSize_)), pageSize_));
        fresh->release();
        if (!fresh->texture() || !fresh->allocate(w, h, x, y)) {
            return nullptr;
        }
        pages_.push_back(fresh);
        page = fresh.get();
        addSolidSquare(*renderer, *page, pageSize_);
    }
    RefPtr<SpriteFrame> frame(new PackedFrame(page, x, y, width, height));
    frame->release();
    if (!pixels) {
        return frame;
    }
    // The picture goes in with its transparent border, wiping whatever was there before.
    Image padded(w, h);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            padded.setPixel(col + kPadding, row + kPadding, pixels->pixel(col, row));
        }
    }
    if (!renderer->updateTexture(*page->texture(), x, y, padded)) {
        return nullptr;
    }
    return frame;
}

}  // namespace engine
