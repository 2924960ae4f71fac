/*
 * Turns property-list XML into a list of sprite frames. `parse` finds the "frames" dictionary,
 * takes the metadata, then gives each entry to `readFrame`, which picks a reader by the keys
 * present and not by a declared format number. The readers rest on typed lookups over `dictValue`
 * that give nothing for a missing or malformed value, so each reader decides what is required and
 * what has a default.
 */
#include "engine/render/AtlasFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

// The value element that follows `<key>name</key>` inside a property-list dictionary.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // Keys and values are siblings, so the value is whatever node comes right after the key. The
    // first of duplicate keys wins. A missing key gives a null node, whose name and text pugixml
    // reports as empty, so callers can chain without checking.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::strcmp(key.text().get(), name) == 0) {
            return key.next_sibling();
        }
    }
    return {};
}

// Every number in a text such as "{{12,4},{75,75}}", in order; nothing at all when one of them
// is not finite ("-nan", "1e999"), so that the value is refused as a whole.
std::vector<float> numbersIn(const char* text) {
    std::vector<float> numbers;
    const char* p = text;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            // A lone sign or dot is no number and `strtof` does not advance; without the step
            // forward the loop would never end.
            if (end == p) {
                ++p;
                continue;
            }
            if (!std::isfinite(value)) {
                return {};
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

// A missing key reads as empty text, so it fails the count just as a malformed value does.
std::optional<Point> pointValue(pugi::xml_node dict, const char* name) {
    std::vector<float> n = numbersIn(dictValue(dict, name).text().get());
    if (n.size() != 2) {
        return std::nullopt;
    }
    return Point(n[0], n[1]);
}

// Zero is accepted, a negative width or height is not.
std::optional<Size> sizeValue(pugi::xml_node dict, const char* name) {
    std::optional<Point> p = pointValue(dict, name);
    if (!p || p->x < 0 || p->y < 0) {
        return std::nullopt;
    }
    return Size(p->x, p->y);
}

// Only the count of numbers matters, not the braces: "{{2,3},{40,50}}" and "{2,3,40,50}" read
// alike. The position may be negative, the size may not.
std::optional<Rect> rectValue(pugi::xml_node dict, const char* name) {
    std::vector<float> n = numbersIn(dictValue(dict, name).text().get());
    if (n.size() != 4 || n[2] < 0 || n[3] < 0) {
        return std::nullopt;
    }
    return Rect(n[0], n[1], n[2], n[3]);
}

// The element's type is checked first, so a number written as a string is refused, as is a missing
// key.
std::optional<float> numberValue(pugi::xml_node dict, const char* name) {
    pugi::xml_node value = dictValue(dict, name);
    std::string_view type = value.name();
    if (type != "integer" && type != "real") {
        return std::nullopt;
    }
    std::vector<float> n = numbersIn(value.text().get());
    if (n.size() != 1) {
        return std::nullopt;
    }
    return n[0];
}

// A property list writes a boolean as an element named for its value; a missing key reads as
// false.
bool boolValue(pugi::xml_node dict, const char* name) {
    return std::string_view(dictValue(dict, name).name()) == "true";
}

// Format 0: plain numbers for the region, the offset and the original size.
std::optional<AtlasFrame> readFormat0(pugi::xml_node dict) {
    auto x = numberValue(dict, "x");
    auto y = numberValue(dict, "y");
    auto w = numberValue(dict, "width");
    auto h = numberValue(dict, "height");
    // The region is required as a whole; the values below have defaults. `rotated` is not read
    // here and stays false.
    if (!x || !y || !w || !h || *w < 0 || *h < 0) {
        return std::nullopt;
    }
    AtlasFrame frame;
    frame.rect = Rect(*x, *y, *w, *h);
    frame.offset = Point(numberValue(dict, "offsetX").value_or(0.0f),
                         numberValue(dict, "offsetY").value_or(0.0f));
    // Each side falls back on its own to the region's, which describes an untrimmed sprite.
    frame.originalSize = Size(numberValue(dict, "originalWidth").value_or(*w),
                              numberValue(dict, "originalHeight").value_or(*h));
    return frame;
}

// Formats 1 and 2: "frame", "offset", "rotated" (2 only), "sourceSize".
std::optional<AtlasFrame> readFormat2(pugi::xml_node dict) {
    auto rect = rectValue(dict, "frame");
    if (!rect) {
        return std::nullopt;
    }
    AtlasFrame frame;
    frame.rect = *rect;
    frame.rotated = boolValue(dict, "rotated");
    frame.offset = pointValue(dict, "offset").value_or(Point());
    // A frame of 30 by 40 with no readable "sourceSize" gets 30 by 40 as its original size.
    frame.originalSize = sizeValue(dict, "sourceSize").value_or(rect->size);
    return frame;
}

// Format 3: "textureRect", "textureRotated", "spriteOffset", "spriteSourceSize".
std::optional<AtlasFrame> readFormat3(pugi::xml_node dict) {
    auto rect = rectValue(dict, "textureRect");
    if (!rect) {
        return std::nullopt;
    }
    AtlasFrame frame;
    frame.rect = *rect;
    // "spriteSize" overrides the size in "textureRect" and must do so before the original size is
    // set, since that falls back to `frame.rect.size`.
    if (auto spriteSize = sizeValue(dict, "spriteSize")) {
        frame.rect.size = *spriteSize;
    }
    frame.rotated = boolValue(dict, "textureRotated");
    frame.offset = pointValue(dict, "spriteOffset").value_or(Point());
    frame.originalSize = sizeValue(dict, "spriteSourceSize").value_or(frame.rect.size);
    return frame;
}

// The order decides for a dictionary with both keys: "textureRect" wins. Once a reader is chosen
// its failure is final, and no other format is tried.
std::optional<AtlasFrame> readFrame(pugi::xml_node dict) {
    if (dictValue(dict, "textureRect")) {
        return readFormat3(dict);
    }
    if (dictValue(dict, "frame")) {
        return readFormat2(dict);
    }
    return readFormat0(dict);
}

void readMetadata(pugi::xml_node metadata, AtlasFile& atlas) {
    if (!metadata) {
        return;
    }
    // The first key that holds a nonempty string wins, so an empty "realTextureFileName" gives way
    // to "textureFileName".
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        pugi::xml_node value = dictValue(metadata, key);
        if (std::string_view(value.name()) == "string" && *value.text().get()) {
            atlas.textureFileName = value.text().get();
            break;
        }
    }
    atlas.textureSize = sizeValue(metadata, "size").value_or(Size());
}

}  // namespace

std::optional<AtlasFile> AtlasFile::parse(const std::string& xml,
                                          std::vector<std::string>* skippedFrames) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) {
        return std::nullopt;
    }
    pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    // A missing root or "frames" key arrives here as a null node with an empty name, so this one
    // test covers them all.
    if (std::string_view(frames.name()) != "dict") {
        return std::nullopt;
    }
    AtlasFile atlas;
    readMetadata(dictValue(root, "metadata"), atlas);
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        std::string name = key.text().get();
        pugi::xml_node dict = key.next_sibling();
        std::optional<AtlasFrame> frame;
        // An entry with an empty name, or whose value is not a dictionary, is skipped like an
        // unreadable one, so `skippedFrames` can receive an empty string.
        if (std::string_view(dict.name()) == "dict" && !name.empty()) {
            frame = readFrame(dict);
        }
        if (!frame) {
            if (skippedFrames) {
                skippedFrames->push_back(name);
            }
            continue;
        }
        frame->name = name;
        atlas.frames.push_back(*frame);
        // Each alias becomes a full frame of its own, differing only in name and placed right
        // after the frame it copies. Empty aliases are dropped without being reported.
        for (pugi::xml_node alias : dictValue(dict, "aliases").children("string")) {
            AtlasFrame copy = *frame;
            copy.name = alias.text().get();
            if (!copy.name.empty()) {
                atlas.frames.push_back(copy);
            }
        }
    }
    return atlas;
}

}  // namespace engine
