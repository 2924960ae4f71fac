#include "app/SplashLayer.h"

#include "app/SoundController.h"
#include "app/VisibleRect.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextRenderer.h"

namespace {

constexpr const char* kAtlas = "splash-0001.plist";
constexpr const char* kFirstPicture = "splash_1.png";

SplashLayer::FollowingScreen& programsFollowingScreen() {
    static SplashLayer::FollowingScreen following;
    return following;
}

}  // namespace

void SplashLayer::setFollowingScreen(FollowingScreen following) {
    programsFollowingScreen() = std::move(following);
}

engine::Scene* SplashLayer::createScene() {
    return createScene(programsFollowingScreen());
}

engine::Scene* SplashLayer::createScene(FollowingScreen following) {
    auto* scene = engine::Scene::create();
    if (auto* layer = create(std::move(following))) {
        scene->addChild(layer);
    }
    return scene;
}

SplashLayer* SplashLayer::create() {
    return create(programsFollowingScreen());
}

SplashLayer* SplashLayer::create(FollowingScreen following) {
    auto* layer = new SplashLayer();
    layer->following_ = std::move(following);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void SplashLayer::prefetchPictures() {
    engine::SpriteFrameCache::shared().prefetchFramesFromFile(kAtlas);
}

std::optional<engine::Image> SplashLayer::firstFrameDrawnEarly(const engine::View& view) {
    const engine::Rect visible = view.visibleRect();
    return engine::SpriteFrameCache::shared().drawnEarly(
        kAtlas, kFirstPicture, view, engine::Point(visible.midX(), visible.midY()));
}

bool SplashLayer::init() {
    if (!initWithColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->began = [](const engine::Touch&) { return true; };
    engine::Runtime::shared().eventDispatcher().addTouchListener(listener, this);
    atlases_.add(kAtlas);
    return true;
}

void SplashLayer::onEnter() {
    BaseLayer::onEnter();
    constructLayout();
    SoundController::getInstance()->playMainBGM();
    // From the second frame on (the first one posts this), the following screen's pictures decode
    // while the splash shows, so that the hand-over does not wait for them.
    engine::RefPtr<SplashLayer> keep(this);
    engine::Runtime::shared().runOnMainThread([keep] {
        engine::Runtime::shared().runOnMainThread([keep] { keep->prefetchFollowingScreen(); });
    });
}

void SplashLayer::constructLayout() {
    auto* second = engine::Sprite::createWithFrameName("splash_2.png");
    second->setPosition(VisibleRect::center());
    second->setOpacity(0);
    addChild(second);
    auto* first = engine::Sprite::createWithFrameName(kFirstPicture);
    first->setPosition(VisibleRect::center());
    addChild(first);

    // The fades are an action of their own, over before the hand-over, so that nothing holds the
    // pictures once the layer lets them go.
    runAction(engine::Sequence::create({
        engine::Delay::create(kHoldSeconds),
        engine::BoundAction::create(first, engine::FadeOut::create(kFadeSeconds)),
        engine::BoundAction::create(second, engine::FadeIn::create(kFadeSeconds)),
    }));
    runAction(engine::Sequence::create({
        // Halfway through the last hold no frame is drawn: the text libraries open there, and the
        // following screen does what it can ahead, rather than in the game screen's first frame.
        engine::Delay::create(kHoldSeconds + 2 * kFadeSeconds + kHoldSeconds / 2),
        engine::CallFunction::create([this] {
            engine::TextRenderer::shared().prepare();
            prepareFollowingScreen();
        }),
        engine::Delay::create(kHoldSeconds / 2),
        engine::CallFunction::create([this] { handOver(); }),
    }));
}

void SplashLayer::prefetchFollowingScreen() {
    if (following_.prefetch) {
        following_.prefetch();
    }
}

void SplashLayer::prepareFollowingScreen() {
    if (following_.prepare) {
        following_.prepare();
    }
}

void SplashLayer::handOver() {
    engine::Node* scene = parent();
    if (!scene) {
        return;
    }
    // The splash is not drawn again: its pictures go before the following screen reads its own,
    // so that the two are never held together.
    removeAllChildren();
    atlases_.clear();
    // The engine keeps this layer alive until the running action returns, so it may leave its
    // scene from here.
    if (engine::Node* game = following_.create ? following_.create() : nullptr) {
        scene->addChild(game, 0);
    }
    removeFromParent();
}
