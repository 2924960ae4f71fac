#pragma once

#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Image;

// Packs drawn texts into shared page textures, so that labels next to each other in draw order
// go to the renderer in one batch instead of one call each.
//
// Each packed picture is a SpriteFrame that keeps its page alive; when the last reference to the
// frame goes, its place on the page is free for the next text. Places are rows ("shelves") of a
// height rounded up to 8 pixels, filled left to right, with a transparent pixel around every
// picture so that linear filtering never reads a neighbour. Pages belong to the renderer that
// made them: when the current renderer changes, new texts go to new pages.
class TextAtlas {
  public:
    // A page takes its whole size in the renderer however little is on it: the labels a screen
    // shows at the window's scale fit on one of 512 (1 MiB); more pages come when they do not.
    explicit TextAtlas(int pageSize = 512);
    ~TextAtlas();

    // A frame of `width` x `height` pixels on a page of the current renderer, holding `pixels`
    // (nullptr: only the place, for the null renderer that keeps no pixels). Nothing when the
    // picture is larger than a page, there is no renderer, or the renderer cannot update
    // textures.
    RefPtr<SpriteFrame> add(int width, int height, const Image* pixels);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSize() const { return pageSize_; }

    class Page;

  private:
    int pageSize_;
    unsigned generation_ = 0;
    std::vector<RefPtr<Page>> pages_;
};

}  // namespace engine
