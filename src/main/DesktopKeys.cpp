/*
 * Turns Escape into a tap on a button of the game screen and F12 into a screenshot request. For
 * Escape, escapeTarget finds the game screen in the running scene, picks the front-most overlay or
 * else the screen itself, and searches that tree for a fitting button; tap then sends a touch to
 * its centre. For F12, a free file name is chosen first, then the capture is requested and a
 * redraw asked for.
 */
#include "main/DesktopKeys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "scenes/ButtonLookup.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/RankingLayer.h"

namespace {

using ButtonLookup::inDrawOrder;
using ButtonLookup::showsPicture;

// A touch id no mouse or finger uses.
constexpr int kKeyFinger = 1000;

const char* const kCloseButtons[] = {"btn_close.png", "btn_settings_close.png"};
// The V of the paged screens' bar closes them (the ranking's V starts a new game instead).
constexpr const char* kPageBarClose = "btn_v.png";
constexpr const char* kMenuButton = "btn_menu.png";

// Walks up from the node itself to the root, so a button at any depth below the ranking counts.
bool insideRanking(const engine::Node* node) {
    for (; node; node = node->parent()) {
        if (dynamic_cast<const RankingLayer*>(node)) {
            return true;
        }
    }
    return false;
}

bool isCloseButton(const engine::Button* button) {
    for (const char* picture : kCloseButtons) {
        if (showsPicture(button, picture)) {
            return true;
        }
    }
    return showsPicture(button, kPageBarClose) && !insideRanking(button);
}

// The front-most visible, enabled button below `root` that `wanted` accepts.
engine::Button* frontMostButton(const engine::Node* root,
                                const std::function<bool(const engine::Button*)>& wanted) {
    // The walk goes in draw order, a parent before its children, and each match replaces the last.
    // With matches drawn first, second and third, the third is returned.
    engine::Button* found = nullptr;
    std::function<void(const engine::Node*)> visit = [&](const engine::Node* node) {
        // Skips the whole subtree: a visible button under a hidden parent is not found.
        if (!node->isVisible()) {
            return;
        }
        if (auto* button = dynamic_cast<engine::Button*>(const_cast<engine::Node*>(node))) {
            if (button->isEnabled() && button->isTouchEnabled() && wanted(button)) {
                found = button;
            }
        }
        for (const engine::Node* child : inDrawOrder(node)) {
            visit(child);
        }
    };
    visit(root);
    return found;
}

// Looks only at the scene's direct children, not deeper.
GamePlayLayer* gameScreen(const engine::Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->children()) {
        if (auto* screen = dynamic_cast<GamePlayLayer*>(child)) {
            return screen;
        }
    }
    return nullptr;
}

// The front-most screen laid over the game screen, or nullptr. A hidden one counts: it is
// already there (the game-over message before it is shown) and Escape must not reach past it.
engine::Node* frontMostOverlay(const GamePlayLayer* screen) {
    // No early exit: the last match in draw order is the one in front.
    engine::Node* overlay = nullptr;
    for (engine::Node* child : inDrawOrder(screen)) {
        if (child->zOrder() >= GamePlayLayer::kOverlayZOrder) {
            overlay = child;
        }
    }
    return overlay;
}

}  // namespace

DesktopKeys::DesktopKeys(engine::Runtime& runtime, std::string writableDirectory)
    : runtime_(runtime), writableDirectory_(std::move(writableDirectory)) {}

void DesktopKeys::handle(engine::Key key) {
    if (key == engine::Key::Escape) {
        tap(escapeTarget());
    } else if (key == engine::Key::F12) {
        saveScreenshot();
    }
}

engine::Button* DesktopKeys::escapeTarget() const {
    GamePlayLayer* screen = gameScreen(runtime_.runningScene());
    // Without a running game screen Escape has no target, and tap ignores the null.
    if (!screen || !screen->isRunning()) {
        return nullptr;
    }
    // The search never falls back to the menu button once an overlay exists. A hidden overlay
    // yields nullptr, since frontMostButton stops at an invisible root.
    if (engine::Node* overlay = frontMostOverlay(screen)) {
        return frontMostButton(overlay, isCloseButton);
    }
    return frontMostButton(
        screen, [](const engine::Button* button) { return showsPicture(button, kMenuButton); });
}

void DesktopKeys::tap(const engine::Button* button) {
    if (!button) {
        return;
    }
    const engine::Rect box = button->boundingBox();
    // The box is in the parent's coordinates, hence the parent's conversion below. An origin of
    // (100, 40) and a size of 60 x 20 give (130, 50).
    const engine::Point centre(box.origin.x + box.size.width / 2,
                               box.origin.y + box.size.height / 2);
    const engine::Point world =
        button->parent() ? button->parent()->convertToWorldSpace(centre) : centre;
    const engine::View& view = runtime_.view();
    // Touches are given in view coordinates, so the world point goes through the window to get
    // there.
    const engine::Point viewPoint = view.windowToView(view.sceneToWindow(world));
    // Began and ended share one id and one point, so the pair is a tap without movement.
    runtime_.touchBegan(kKeyFinger, viewPoint);
    runtime_.touchEnded(kKeyFinger, viewPoint);
}

std::string DesktopKeys::screenshotPath() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = std::filesystem::path(writableDirectory_) / "screenshots";
    std::filesystem::path path = folder / ("quorvel-" + std::string(stamp) + ".png");
    // The stamp counts whole seconds, so a second screenshot within the same second gets "-2", a
    // third "-3".
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = folder / ("quorvel-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return path.string();
}

void DesktopKeys::saveScreenshot() {
    engine::Renderer* renderer = runtime_.renderer();
    if (!renderer) {
        return;
    }
    const std::string path = screenshotPath();
    std::error_code error;
    // With the error code passed, a folder that cannot be made does not throw; the code is not
    // looked at here.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    renderer->captureNextFrame(path, [](bool written, const std::string& file) {
        if (written) {
            std::printf("quorvel: screenshot saved to %s\n", file.c_str());
        } else {
            std::fprintf(stderr, "quorvel: could not write the screenshot %s\n", file.c_str());
        }
        std::fflush(stdout);
    });
    // The capture is taken from the next frame, so one is asked for even if nothing on screen has
    // changed.
    runtime_.setNeedsRedraw();
}
