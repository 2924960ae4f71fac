#pragma once

// Which screen the player has in front of them: the front-most shown screen of a scene, named in
// plain words ("splash", "game", "menu", "catalog", "centre parts", "ranking", "credits",
// "review prompt", "how-to pages", "retry question", "build-robot question", "robot built",
// "game over", "result"). Screens stand on the scene itself (the splash, the game screen, the
// ranking after a result) or on another screen (the menu on the game screen, the catalog on the
// menu); a banner that lets touches through (the bonus banner) is no screen, so the one under it
// is named. The program's status file and the kill test's tally of where it killed use these
// names.
namespace engine {
class Node;
}  // namespace engine

namespace StageScreen {

// The front-most shown screen below `scene`; "" when none is (no scene, or nothing up yet).
const char* nameOf(const engine::Node* scene);

}  // namespace StageScreen
