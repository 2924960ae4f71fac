#include "engine/render/AtlasWait.h"

#include <algorithm>
#include <utility>

#include "engine/render/AtlasHold.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// The posted checks hold only a weak reference: they find nothing once the wait is gone.
AtlasWait::~AtlasWait() {
    state_.reset();
}

bool AtlasWait::start(const std::vector<std::string>& atlasFiles, std::function<void()> then) {
    if (state_) {
        return false;
    }
    auto state = std::make_shared<State>();
    state->owner = this;
    state->atlases = atlasFiles;
    state->then = std::move(then);
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    for (const std::string& atlas : atlasFiles) {
        std::string picture = frames.hasFramesFromFile(atlas) ? "" : frames.pictureOf(atlas);
        if (!picture.empty() && !TextureCache::shared().contains(picture)) {
            state->pictures.push_back(std::move(picture));
        }
    }
    if (state->pictures.empty() || !ImageDecoder::shared().decodesAhead() || !Renderer::current()) {
        open(state->atlases, state->then);
        return true;
    }
    for (const std::string& picture : state->pictures) {
        TextureCache::shared().prefetch(picture);
    }
    state_ = state;
    Runtime::shared().runOnMainThread([waiting = std::weak_ptr<State>(state_)] { check(waiting); });
    return true;
}

// Once a frame until every picture is in (or has failed to decode).
void AtlasWait::check(const std::weak_ptr<State>& waiting) {
    std::shared_ptr<State> state = waiting.lock();
    if (!state) {
        return;
    }
    const TextureCache& textures = TextureCache::shared();
    const bool loading =
        Renderer::current() && std::any_of(state->pictures.begin(), state->pictures.end(),
                                           [&textures](const std::string& picture) {
                                               return textures.isLoading(picture);
                                           });
    if (loading) {
        Runtime::shared().runOnMainThread([waiting] { check(waiting); });
        return;
    }
    // Over before `then` runs: it may start another wait, or end the owner.
    state->owner->state_.reset();
    open(state->atlases, state->then);
}

void AtlasWait::open(const std::vector<std::string>& atlases, const std::function<void()>& then) {
    AtlasHold held;
    held.add(atlases);
    if (then) {
        then();
    }
}

}  // namespace engine
