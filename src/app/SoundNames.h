#pragma once

// Sound files that more than one screen names; the others are named once, by SoundController.
namespace SoundNames {

// Every button's tap.
inline constexpr const char* kButtonTap = "button_tap.mp3";
// A button that closes or declines.
inline constexpr const char* kCancel = "cancel.mp3";

}  // namespace SoundNames
