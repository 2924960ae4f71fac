#pragma once

#include <string>

#include "Picture.h"

// The twenty robots (type 1 small: ids 1-7; type 2 medium: 1-6; type 3 large: 1-6; type 4 huge:
// 1), each with its own silhouette built from parts (legs, body, head, arms, topper), their big
// catalog pictures, name tags carrying the robots' names, and the placeholders for robots not
// built yet.
namespace robot_pictures {

struct RobotId {
    int type = 1;
    int id = 1;
};

// Every robot the game can produce, in catalog order.
const std::vector<RobotId>& allRobots();

// The robot's picture at its row size ("robot_%d_%d.png"), or its catalog picture ("_big").
Picture robot(RobotId robot, bool big);
// The name tag ("tag_robot_%d_%d.png") showing `name`.
Picture nameTag(RobotId robot, const std::string& name);
Picture unknownRobot();

// Draws a robot standing on the bottom edge of the box (x, y, w, h), centred; the splash and the
// how-to-play pages use it too.
void drawRobot(Canvas& canvas, RobotId robot, double x, double y, double w, double h);

}  // namespace robot_pictures
