#pragma once

#include <utility>
#include <vector>

#include "game/BlockModel.h"
#include "game/ChainSet.h"
#include "game/GameMove.h"
#include "game/ShapeModel.h"

// What one move changed, for the screen to animate and for tools to report. Every rule has
// already been applied to the game state when this is returned; nothing here is to be
// computed again.
struct MoveOutcome {
    enum class Kind {
        Rejected,      // not a legal move: nothing changed
        Dropped,       // a shape was placed and its slot refilled
        Rotated,       // a tray shape's colours moved one step; no day passed
        Merged,        // a colour chain became one super block at the tapped cell
        RobotOffered,  // a super block was tapped with a torch block in stock; nothing changed
        RobotBuilt,    // the super chain became a robot
        RobotDenied,   // the offer was declined; nothing changed
    };

    GameMove move;
    Kind kind = Kind::Rejected;

    // Dropped: the board cells that received blocks, with the blocks, in box order.
    std::vector<std::pair<Point, BlockModel>> placed;
    // Dropped: the colour chains through the dropped shape's box.
    ChainSet joinedChains;
    // Merged: the merged colour chain; RobotBuilt: the spent super chain.
    ChainSet removedChains;
    // Merged: the colour chains that lost blocks and have no chain of 3 or more left.
    ChainSet unavailableChains;
    // RobotOffered: the super chain through the tapped cell.
    Chain offeredChain;

    int pointsPaid = 0;
    bool longChainBonus = false;  // a merge of 12 or more blocks paid a torch block
    bool hundredthDay = false;    // the move reached a multiple of 100 days: a torch block
    int robotType = 0;
    int robotVariant = 0;

    // Dropped: the shape that was dropped, and (`shape`) the new shape of the emptied slot;
    // Rotated: the cycled shape.
    ShapeModel dropped;
    ShapeModel shape;
    int slot = -1;

    // Dropped: one of the joined chains has 12 or more blocks. After any move: some colour
    // chain of 12 or more waits on the board. Both start the gear sound; only the second stops it.
    bool longChainJoined = false;
    bool longChainWaiting = false;
    bool gameOver = false;

    bool changedState() const {
        return kind == Kind::Dropped || kind == Kind::Rotated || kind == Kind::Merged ||
               kind == Kind::RobotBuilt;
    }
    int chainSize() const {
        return removedChains.empty() ? 0 : static_cast<int>(removedChains.begin()->size());
    }
};
