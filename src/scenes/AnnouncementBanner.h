#pragma once

namespace engine {
class IntervalAction;
class Sprite;
}  // namespace engine

// The wide banner picture shared by the robot-produced and the bonus announcements: built
// off-screen to the right, transparent, scaled to the visible width, and slid to the centre of
// the visible area while it fades in. The announcing layer owns the banner as its child.
class AnnouncementBanner {
  public:
    // An autoreleased banner sprite, ready to be added to a layer at the origin.
    static engine::Sprite* create();
    // Moves the banner to the visible centre and fades it in, both over `seconds`; to be run by
    // the layer that holds the banner (autoreleased).
    static engine::IntervalAction* slideIn(engine::Sprite* banner, float seconds);
};
