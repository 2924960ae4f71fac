#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

// One named picture: its size in pixels (equal to the design units it is shown at) and the
// function that draws it onto a transparent canvas of that size.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
};

// One sprite atlas: the base of its two file names ("block-0001" gives "block-0001.plist" and
// "block-0001.png") and the pictures it holds, each at most once. A trimmed atlas keeps only the
// part of each picture that is not fully transparent, with its place in the whole picture.
struct AtlasPlan {
    std::string name;
    std::vector<Picture> pictures;
    bool trimmed = false;
};
