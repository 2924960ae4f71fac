/*
 * Names the front-most shown screen by walking the node tree. nameOf starts at the scene, and
 * findFrontMost visits children in drawing order and goes down into those that screenName
 * recognises. Each later match overwrites the earlier one, so the last screen visited wins.
 * Nothing is kept between calls.
 */
#include "scenes/StageScreen.h"

#include "app/SplashLayer.h"
#include "scenes/ButtonLookup.h"
#include "scenes/CatalogLayer.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "scenes/ConfirmRetryPopup.h"
#include "scenes/CreditLayer.h"
#include "scenes/GameOverLayer.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/RankingLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/ReviewPopupLayer.h"
#include "scenes/RobotsReleaseLayer.h"
#include "scenes/SettingsLayer.h"
#include "scenes/ShapeUnlockLayer.h"
#include "scenes/TutorialLayer.h"

namespace {

// A class derived from Screen matches too; a null node gives false.
template <typename Screen>
bool is(const engine::Node* node) {
    return dynamic_cast<const Screen*>(node) != nullptr;
}

struct NamedScreen {
    bool (*matches)(const engine::Node*);
    const char* name;
};

// The first match wins, so a class derived from another listed one would have to stand before it.
const NamedScreen kScreens[] = {
    {is<SplashLayer>, "splash"},
    {is<GamePlayLayer>, "game"},
    {is<SettingsLayer>, "menu"},
    {is<CatalogLayer>, "catalog"},
    {is<ShapeUnlockLayer>, "centre parts"},
    {is<RankingLayer>, "ranking"},
    {is<CreditLayer>, "credits"},
    {is<ReviewPopupLayer>, "review prompt"},
    {is<TutorialLayer>, "how-to pages"},
    {is<ConfirmRetryPopup>, "retry question"},
    {is<ConfirmBuildRobotPopup>, "build-robot question"},
    {is<RobotsReleaseLayer>, "robot built"},
    {is<GameOverLayer>, "game over"},
    {is<ResultLayer>, "result"},
};

const char* screenName(const engine::Node* node) {
    for (const NamedScreen& screen : kScreens) {
        if (screen.matches(node)) {
            return screen.name;
        }
    }
    return nullptr;
}

// The last shown screen in drawing order among `parent`'s children and, below each screen,
// among the screens it holds: the front-most.
void findFrontMost(const engine::Node* parent, const char*& found) {
    // With the catalog on the menu on the game screen, found goes from "game" to "menu" to
    // "catalog". A hidden child is skipped with all it holds, and a child that is no screen is not
    // searched.
    for (const engine::Node* child : ButtonLookup::inDrawOrder(parent)) {
        if (!child->isVisible()) {
            continue;
        }
        if (const char* name = screenName(child)) {
            found = name;
            findFrontMost(child, found);
        }
    }
}

}  // namespace

namespace StageScreen {

const char* nameOf(const engine::Node* scene) {
    const char* found = "";
    if (scene && scene->isVisible()) {
        findFrontMost(scene, found);
    }
    return found;
}

}  // namespace StageScreen
