#pragma once

#include "Canvas.h"

// Small pictograms drawn on buttons: one colour, centred on (cx, cy) within a square of `size`.
enum class Icon {
    Menu,
    Camera,
    Retry,
    Question,
    Speaker,
    SpeakerOff,
    Cart,
    Info,
    Star,
    Trophy,
    Book,
    Parts,
    Play,
    Lock,
    ArrowLeft,
    ArrowRight,
    Shield,
    Bubble,
};

void drawIcon(Canvas& canvas, Icon icon, double cx, double cy, double size, Rgb color);
