#include "engine/render/AtlasWait.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/render/AtlasHold.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// The pictures that pending waits will open a screen with, once for each wait.
std::multiset<std::string>& awaited() {
    static std::multiset<std::string> pictures;
    return pictures;
}

void stopAwaiting(const std::vector<AtlasWait::Picture>& pictures) {
    for (const AtlasWait::Picture& picture : pictures) {
        auto found = awaited().find(picture.file);
        if (found != awaited().end()) {
            awaited().erase(found);
        }
    }
}

}  // namespace

// A wait left before it opened lets its decodes finish (they cannot be called back), then takes
// the pictures out of the texture cache that no screen came to draw from.
AtlasWait::~AtlasWait() {
    if (state_) {
        state_->owner = nullptr;
        state_->then = nullptr;
        stopAwaiting(state_->pictures);
    }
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
            state->pictures.push_back({atlas, std::move(picture)});
        }
    }
    if (state->pictures.empty() || !ImageDecoder::shared().decodesAhead() || !Renderer::current()) {
        open(state->atlases, state->then);
        return true;
    }
    for (const Picture& picture : state->pictures) {
        TextureCache::shared().prefetch(picture.file);
        awaited().insert(picture.file);
    }
    state_ = state;
    Runtime::shared().runOnMainThread([state] { check(state); });
    return true;
}

// Once a frame until every picture is in (or has failed to decode).
void AtlasWait::check(const std::shared_ptr<State>& state) {
    const TextureCache& textures = TextureCache::shared();
    const bool loading =
        Renderer::current() && std::any_of(state->pictures.begin(), state->pictures.end(),
                                           [&textures](const Picture& picture) {
                                               return textures.isLoading(picture.file);
                                           });
    if (loading) {
        Runtime::shared().runOnMainThread([state] { check(state); });
        return;
    }
    if (!state->owner) {
        leaveUnused(state->pictures);
        return;
    }
    // Over before `then` runs: it may start another wait, or end the owner.
    state->owner->state_.reset();
    stopAwaiting(state->pictures);
    open(state->atlases, state->then);
}

void AtlasWait::leaveUnused(const std::vector<Picture>& pictures) {
    for (const Picture& picture : pictures) {
        if (!SpriteFrameCache::shared().hasFramesFromFile(picture.atlas) &&
            awaited().count(picture.file) == 0) {
            TextureCache::shared().remove(picture.file);
        }
    }
}

void AtlasWait::open(const std::vector<std::string>& atlases, const std::function<void()>& then) {
    AtlasHold held;
    held.add(atlases);
    if (then) {
        then();
    }
}

}  // namespace engine
