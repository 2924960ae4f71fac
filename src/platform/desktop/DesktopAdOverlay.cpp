/*
 * Draws the advertisement banner and the full-screen panels from kept nodes: banner(), panel() and
 * closeButton() return the kept node if current() accepts it and build it otherwise, whether
 * prepareNext() or a show call asks first. Every full-screen opening goes through openPanel() and
 * ends in close(), which clears panel_, closeButton_, countdown_ and panelName_ before it runs the
 * caller's callback. panel_ points at the centred content node, not at the veil, and doubles as
 * the sign that a panel is up.
 */
#include "platform/desktop/DesktopAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/Fonts.h"

namespace {

const engine::Color kPanelColor(24, 26, 34, 225);
const engine::Color kButtonColor(236, 236, 240, 255);
const engine::Color kLightText(240, 240, 244, 255);
const engine::Color kDarkText(40, 40, 48, 255);
constexpr float kCornerRadius = 28.0f;
const engine::Size kPanelSize(600, 820);
const engine::Size kButtonSize(260, 90);

// `width` x `height` pixels of `color` with corners rounded by `corner` pixels, softened over
// one pixel. Only the corner squares are partly covered: every other pixel is the colour itself,
// so the distances are worked out there alone (a full-screen panel is a quarter of a million
// pixels, made in the frame that shows it).
engine::Image roundedPicture(int width, int height, float corner, engine::Color color) {
    engine::Image image(width, height);
    std::uint8_t* pixel = image.data();
    for (int i = 0; i < width * height; ++i, pixel += 4) {
        pixel[0] = color.r;
        pixel[1] = color.g;
        pixel[2] = color.b;
        pixel[3] = color.a;
    }
    // Rounded up so that a fractional radius still has its last partly covered pixel worked out: a
    // corner of 28.5 gives a band of 29.
    const int band = static_cast<int>(std::ceil(corner));
    for (int y = 0; y < height; ++y) {
        if (y >= band && y < height - band) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            if (x >= band && x < width - band) {
                continue;
            }
            // The nearest point of the rectangle inset by the corner radius; in a corner square
            // that is the arc's centre. With a corner of 28, pixel (0, 0) has its middle at 0.5,
            // lies about 38.9 from (28, 28), so outside is about 10.9 and the coverage 0. The
            // radius must not exceed half of either side, since std::clamp needs its lower bound
            // no greater than its upper one.
            const float cx = std::clamp(x + 0.5f, corner, width - corner);
            const float cy = std::clamp(y + 0.5f, corner, height - corner);
            const float outside = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - corner;
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            image.setPixel(x, y,
                           engine::Color(color.r, color.g, color.b,
                                         static_cast<std::uint8_t>(color.a * coverage)));
        }
    }
    return image;
}

// A rounded rectangle of `size` units as a picture, anchored at its centre; a plain solid
// rectangle when there is no renderer to make the picture with. The picture has the pixels the
// window shows it with, as pictures read from files do, not one a unit.
engine::Sprite* roundedPanel(engine::Size size, float radius, engine::Color color) {
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer) {
        return engine::Sprite::createSolid(color, size);
    }
    const engine::Size units(std::max(1.0f, std::floor(size.width)),
                             std::max(1.0f, std::floor(size.height)));
    const float scale = engine::TextureCache::shared().pictureScale();
    const int width = static_cast<int>(std::ceil(units.width * scale));
    const int height = static_cast<int>(std::ceil(units.height * scale));
    // The radius grows by the same factor as the width. For the 600 x 820 panel at a scale of 1.5
    // the picture is 900 x 1230 pixels and a radius of 28 units becomes 42 pixels.
    const float corner = radius * static_cast<float>(width) / units.width;
    engine::RefPtr<engine::Texture> texture =
        renderer->createTexture(roundedPicture(width, height, corner, color));
    // Sets the texture's size in units, so that the sprite is laid out by units and not by the
    // larger or smaller pixel count.
    if (texture) {
        texture->setContentSize(units);
    }
    return engine::Sprite::createWithFrame(engine::SpriteFrame::create(texture).get());
}

engine::Label* label(const std::string& text, float size, engine::Color color) {
    auto* result = engine::Label::create(text, Fonts::kText, size);
    result->setTextColor(color);
    result->setHorizontalAlignment(engine::TextAlign::Center);
    return result;
}

}  // namespace

struct DesktopAdOverlay::PanelText {
    // Serves as the key into panels_ and as the text fullScreenName() returns, so it has to differ
    // between panels.
    const char* name;
    const char* title;
    const char* body;
    // False leaves the panel without a close button until finishCountdown() adds one.
    bool closable;
};

namespace {

const DesktopAdOverlay::PanelText kInterstitial{
    "interstitial", "広告", "ゼルブリンの仲間たち\nほかのパズルも遊んでね", true};
const DesktopAdOverlay::PanelText kRewarded{"rewarded video", "動画広告",
                                            "最後まで見ると\n特典がもらえます", false};
const DesktopAdOverlay::PanelText kMakerInterstitial{"maker interstitial", "おすすめ",
                                                     "開発元のほかのゲーム", true};
// The order in which prepareNext() makes the panels ahead. A panel missing here would still work,
// but would be built in the frame that first shows it.
const DesktopAdOverlay::PanelText* const kPanels[] = {&kInterstitial, &kRewarded,
                                                      &kMakerInterstitial};

}  // namespace

DesktopAdOverlay* DesktopAdOverlay::create(std::function<void(float)> onFrame) {
    auto* overlay = new DesktopAdOverlay(std::move(onFrame));
    overlay->autorelease();
    return overlay;
}

DesktopAdOverlay::DesktopAdOverlay(std::function<void(float)> onFrame)
    : onFrame_(std::move(onFrame)) {
    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->began = [this](const engine::Touch& touch) { return touchBegan(touch); };
    listener->ended = [this](const engine::Touch& touch) { touchEnded(touch); };
    engine::Runtime::shared().eventDispatcher().addTouchListener(listener, this);
}

void DesktopAdOverlay::onEnter() {
    Node::onEnter();
    // The overlay may enter a stage more than once; the isScheduled() tests keep a second entry
    // from setting up a timer that is already running.
    if (onFrame_ && !isScheduled("ads")) {
        schedule("ads", onFrame_);
    }
    if (!isScheduled("prepare")) {
        prepareLater(kPrepareDelay);
    }
}

// A default-made Kept has no node and so never counts as current, which lets a fresh entry in
// panels_ be built by the same path as an outdated one.
bool DesktopAdOverlay::current(const Kept& kept) {
    return kept.node && kept.generation == engine::Renderer::generation() &&
           kept.scale == engine::TextureCache::shared().pictureScale() &&
           kept.visible == engine::Runtime::shared().view().visibleRect();
}

DesktopAdOverlay::Kept DesktopAdOverlay::keep(engine::Node* node) {
    return {node, engine::Renderer::generation(), engine::TextureCache::shared().pictureScale(),
            engine::Runtime::shared().view().visibleRect()};
}

void DesktopAdOverlay::prepareLater(float delay) {
    scheduleOnce(
        "prepare",
        [this](float) {
            // Each run makes at most one part and books the next run only if it made one. With
            // nothing made before, the five parts come at about 2.0, 2.25, 2.5, 2.75 and 3.0
            // seconds, and the run at 3.25 finds nothing left and ends the chain.
            if (prepareNext()) {
                prepareLater(kPrepareInterval);
            }
        },
        delay);
}

bool DesktopAdOverlay::prepareNext() {
    if (!current(keptBanner_)) {
        banner();
        return true;
    }
    for (const PanelText* text : kPanels) {
        auto found = panels_.find(text->name);
        if (found == panels_.end() || !current(found->second.layer)) {
            panel(*text);
            return true;
        }
    }
    if (!current(keptCloseButton_)) {
        closeButton();
        return true;
    }
    return false;
}

engine::Node* DesktopAdOverlay::banner() {
    if (!current(keptBanner_)) {
        const auto visible = engine::Runtime::shared().view().visibleRect();
        auto* node = engine::Node::create();
        // Leaves 8 units free at each side and, being 88 high and centred at 50, 6 units below and
        // above it within the 100-unit banner.
        auto* strip = roundedPanel({visible.size.width - 16, kBannerHeight - 12}, 18, kPanelColor);
        strip->setPosition({visible.midX(), visible.minY() + kBannerHeight / 2});
        node->addChild(strip);
        auto* text = label("広告　パズルの新作をチェック", 30, kLightText);
        text->setPosition(strip->position());
        node->addChild(text);
        keptBanner_ = keep(node);
    }
    return keptBanner_.node.get();
}

DesktopAdOverlay::Panel& DesktopAdOverlay::panel(const PanelText& text) {
    // Adds an empty entry on first use. References into a std::map stay valid when other entries
    // are inserted, so callers may hold the result.
    Panel& panel = panels_[text.name];
    if (!current(panel.layer)) {
        auto* layer = engine::ColorLayer::create(engine::Color(0, 0, 0, 150));
        const auto visible = engine::Runtime::shared().view().visibleRect();
        layer->setPosition(visible.origin);
        auto* content = engine::Node::create();
        // The origin of the content node is the middle of the visible area, so the parts are
        // placed relative to the centre: the 820-unit panel reaches from -410 to 410, with the
        // heading at 260 and the close button at -310.
        content->setPosition({visible.size.width / 2, visible.size.height / 2});
        layer->addChild(content);
        panel.picture = panelPicture();
        content->addChild(panel.picture);
        auto* heading = label(text.title, 72, kLightText);
        heading->setPosition({0, 260});
        content->addChild(heading);
        auto* body = label(text.body, 36, kLightText);
        body->setPosition({0, 40});
        content->addChild(body);
        panel.layer = keep(layer);
        panel.content = content;
    }
    return panel;
}

engine::Sprite* DesktopAdOverlay::panelPicture() const {
    for (const auto& [name, made] : panels_) {
        // Only a current panel may lend its picture, since its layer keeps the sprite alive and
        // its texture fits the present renderer and scale. A picture without a sprite frame cannot
        // be shared, and a new one is made.
        if (current(made.layer) && made.picture && made.picture->spriteFrame()) {
            return engine::Sprite::createWithFrame(made.picture->spriteFrame());
        }
    }
    return roundedPanel(kPanelSize, kCornerRadius, kPanelColor);
}

engine::Node* DesktopAdOverlay::closeButton() {
    if (!current(keptCloseButton_)) {
        auto* node = engine::Node::create();
        node->setPosition({0, -310});
        node->addChild(roundedPanel(kButtonSize, 24, kButtonColor));
        node->addChild(label("閉じる", 40, kDarkText));
        keptCloseButton_ = keep(node);
    }
    return keptCloseButton_.node.get();
}

void DesktopAdOverlay::showBanner() {
    if (banner_) {
        return;
    }
    banner_ = banner();
    addChild(banner_);
}

void DesktopAdOverlay::hideBanner() {
    if (banner_) {
        banner_->removeFromParent();
        banner_ = nullptr;
    }
}

int DesktopAdOverlay::bannerHeightInPixels() const {
    if (!banner_) {
        return 0;
    }
    return static_cast<int>(std::lround(kBannerHeight * engine::Runtime::shared().view().scaleY()));
}

void DesktopAdOverlay::showInterstitial(std::function<void()> closed) {
    openPanel(kInterstitial, std::move(closed));
}

void DesktopAdOverlay::showRewarded(int seconds, std::function<void()> closed) {
    // Has to come first: it closes a panel that is still up, which resets the countdown fields,
    // and it points panel_ at the content node the label is added to.
    openPanel(kRewarded, std::move(closed));
    countdownLeft_ = seconds;
    countdown_ = label("あと " + std::to_string(seconds) + " 秒", 40, kLightText);
    countdown_->setPosition({0, -180});
    panel_->addChild(countdown_);
}

void DesktopAdOverlay::updateCountdown(int secondsLeft) {
    if (countdown_) {
        countdownLeft_ = secondsLeft;
        countdown_->setText("あと " + std::to_string(secondsLeft) + " 秒");
    }
}

void DesktopAdOverlay::finishCountdown() {
    if (!panel_) {
        return;
    }
    countdownLeft_ = -1;
    if (countdown_) {
        countdown_->setText("特典を受け取りました");
    }
    addCloseButton();
}

void DesktopAdOverlay::showMakerInterstitial() {
    openPanel(kMakerInterstitial, nullptr);
}

void DesktopAdOverlay::openPanel(const PanelText& text, std::function<void()> closed) {
    // The earlier panel is closed before closed_ is replaced, so that its own callback runs and
    // not the one meant for the new panel.
    if (panel_) {
        close();
    }
    closed_ = std::move(closed);
    panelName_ = text.name;
    Panel& shown = panel(text);
    addChild(shown.layer.node.get());
    // Later parts (countdown, close button) go into the centred content node.
    panel_ = shown.content;
    if (text.closable) {
        addCloseButton();
    }
}

void DesktopAdOverlay::addCloseButton() {
    // There is a single kept button node, which must not be added to a parent a second time.
    if (closeButton_) {
        return;
    }
    closeButton_ = closeButton();
    panel_->addChild(closeButton_);
}

engine::Rect DesktopAdOverlay::closeButtonRect() const {
    if (!closeButton_) {
        return {};
    }
    // The button's children are centred on its node, so the node's origin is the middle of the
    // rectangle. A centre at (300, 200) gives x from 170 to 430 and y from 155 to 245.
    const auto centre = closeButton_->convertToWorldSpace({0, 0});
    return {centre.x - kButtonSize.width / 2, centre.y - kButtonSize.height / 2, kButtonSize.width,
            kButtonSize.height};
}

bool DesktopAdOverlay::touchBegan(const engine::Touch& touch) {
    if (!panel_) {
        return false;
    }
    // A touch is claimed wherever it lands while a panel is up, which keeps it from the game
    // below; here it is only noted whether it began on the button. touchEnded() closes the panel
    // if the touch also ends there.
    closePressed_ = closeButtonRect().containsPoint(touch.location());
    return true;
}

void DesktopAdOverlay::touchEnded(const engine::Touch& touch) {
    if (closePressed_ && closeButtonRect().containsPoint(touch.location())) {
        close();
    }
    closePressed_ = false;
}

void DesktopAdOverlay::close() {
    if (!panel_) {
        return;
    }
    // The parts shown only with this opening leave the panel, which is kept to show again.
    for (engine::Node* part : {closeButton_, static_cast<engine::Node*>(countdown_)}) {
        if (part) {
            part->removeFromParent();
        }
    }
    // panel_ is the content node, so its parent is the veil layer. Taking that layer off the
    // overlay leaves the content inside it, ready for the next opening.
    panel_->parent()->removeFromParent();
    panel_ = nullptr;
    closeButton_ = nullptr;
    countdown_ = nullptr;
    countdownLeft_ = -1;
    panelName_.clear();
    // Runs last, with the state already cleared, so the callback finds no panel up and may open
    // another. Moving it into a local keeps its captured values alive during the call and leaves
    // closed_ free for a new callback.
    if (auto closed = std::move(closed_)) {
        closed_ = nullptr;
        closed();
    }
}
