#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Holds back the opening of a screen until the pictures of its atlases are textures ready to
// draw, so that the frame that shows it decodes and uploads nothing: `start` has the pictures
// decoded on the decoder's worker and uploaded a band a frame (TextureCache::prefetch), the
// frames going on meanwhile, and calls `then` at the start of the first frame in which all of
// them are in. Where nothing is decoded ahead (a build without threads, decoding ahead turned
// off), with no renderer, or when the atlases are loaded already, `then` runs at once.
//
// While `then` runs the atlases are held, so a screen it opens finds them; a screen that is not
// opened after all leaves them to be released. One wait at a time: a `start` while one is
// pending is refused, so a second tap on the button that opens a screen opens it once; `then`
// never runs once the AtlasWait is gone, and the pictures it had decoded leave the texture cache
// unless an atlas of them was loaded meanwhile or another wait is for them.
class AtlasWait {
  public:
    AtlasWait() = default;
    ~AtlasWait();
    AtlasWait(const AtlasWait&) = delete;
    AtlasWait& operator=(const AtlasWait&) = delete;

    // False, and nothing started, while another wait is pending.
    bool start(const std::vector<std::string>& atlasFiles, std::function<void()> then);
    bool pending() const { return state_ != nullptr; }

    // A picture waited for, and the atlas that draws from it.
    struct Picture {
        std::string atlas;
        std::string file;
    };

  private:
    struct State {
        // Nothing once the wait is gone.
        AtlasWait* owner = nullptr;
        std::vector<std::string> atlases;
        std::vector<Picture> pictures;
        std::function<void()> then;
    };

    static void check(const std::shared_ptr<State>& state);
    static void leaveUnused(const std::vector<Picture>& pictures);
    static void open(const std::vector<std::string>& atlases, const std::function<void()>& then);

    std::shared_ptr<State> state_;
};

}  // namespace engine
