/*
 * Finds sprite frames by name and loads them from atlas files, whose pictures come from
 * TextureCache. frames_ answers lookups across all atlases, while framesByFile_ remembers what
 * each atlas brought, so that removing one can bring back a frame of the same name from another.
 * Atlases are counted through retainAtlas and releaseAtlas; the last release drops the frames and
 * the picture but notes the names in released_, from which frame() loads the atlas again on
 * demand.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Files.h"
#include "engine/render/AtlasFile.h"
#include "engine/render/EarlyFrame.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

void warn(const std::string& atlasFile, const std::string& problem) {
    std::fprintf(stderr, "warning: sprite atlas \"%s\": %s\n", atlasFile.c_str(), problem.c_str());
}

// The picture an atlas names lies beside the atlas; a bare name is searched like any asset.
// Without a name in the metadata the picture is the atlas's name with ".png".
std::string texturePathFor(const std::string& atlasFile, const std::string& textureName) {
    std::string name = textureName;
    if (name.empty()) {
        std::size_t dot = atlasFile.rfind('.');
        // "ui/menu.plist" gives "ui/menu.png". Without a dot, rfind returns npos and substr keeps
        // the whole name, so "menu" gives "menu.png".
        name = atlasFile.substr(0, dot) + ".png";
        return name;
    }
    std::size_t slash = atlasFile.rfind('/');
    // A name with a slash of its own is taken as it stands; a bare one falls back to the plain
    // name when no file lies beside the atlas.
    if (slash != std::string::npos && name.find('/') == std::string::npos) {
        std::string beside = atlasFile.substr(0, slash + 1) + name;
        if (Files::shared().exists(beside)) {
            return beside;
        }
    }
    return name;
}

// The middle of the white square, in texture coordinates; a square too small to sample without
// reading its neighbours is not used.
void takeSolidTexel(Texture& texture, const AtlasFrame& square) {
    const Size content = texture.contentSize();
    if (square.rect.size.width < 2 || square.rect.size.height < 2 || content.width <= 0 ||
        content.height <= 0) {
        return;
    }
    // A 4x4 square at (10, 20) in a 200x100 texture gives (12 / 200, 22 / 100) = (0.06, 0.22).
    texture.setSolidTexel(
        Point(square.rect.midX() / content.width, square.rect.midY() / content.height));
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

// An atlas already loaded counts as success without reading the file. Nothing is recorded until
// both the atlas and its picture are there, so a failed load can be tried again.
bool SpriteFrameCache::addFramesFromFile(const std::string& atlasFile) {
    if (framesByFile_.count(atlasFile)) {
        return true;
    }
    std::optional<std::string> text = Files::shared().readAll(atlasFile);
    if (!text) {
        warn(atlasFile, "file not found");
        return false;
    }
    std::vector<std::string> skipped;
    std::optional<AtlasFile> atlas = AtlasFile::parse(*text, &skipped);
    if (!atlas) {
        warn(atlasFile, "not a property list with frames, skipped");
        return false;
    }
    std::string textureName = texturePathFor(atlasFile, atlas->textureFileName);
    Texture* texture = TextureCache::shared().texture(textureName);
    if (!texture) {
        warn(atlasFile, "its picture \"" + textureName + "\" cannot be loaded, skipped");
        return false;
    }
    if (!skipped.empty()) {
        warn(atlasFile, std::to_string(skipped.size()) + " unreadable frame(s) left out, first \"" +
                            skipped.front() + "\"");
    }
    Frames& added = framesByFile_[atlasFile];
    textureByFile_[atlasFile] = textureName;
    for (const AtlasFrame& f : atlas->frames) {
        // The white square is not entered as a frame; only its place is handed to the texture.
        if (f.name == kSolidWhiteFrame) {
            takeSolidTexel(*texture, f);
            continue;
        }
        RefPtr<SpriteFrame> frame =
            SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        // The atlas loaded last wins a shared name. The earlier atlas still holds its own frame in
        // framesByFile_.
        frames_[f.name] = frame;
        added[f.name] = std::move(frame);
        // The name resolves again, so it needs no reload, and a later loss is reported afresh.
        released_.erase(f.name);
        reportedMissing_.erase(f.name);
    }
    return true;
}

// Reads the atlas just to learn its picture and makes no frames; addFramesFromFile is still needed
// afterwards. An unreadable atlas is passed over without a warning.
void SpriteFrameCache::prefetchFramesFromFile(const std::string& atlasFile) {
    if (framesByFile_.count(atlasFile)) {
        return;
    }
    const std::string picture = pictureOf(atlasFile);
    if (!picture.empty()) {
        TextureCache::shared().prefetch(picture);
    }
}

std::string SpriteFrameCache::pictureOf(const std::string& atlasFile) const {
    std::optional<std::string> text = Files::shared().readAll(atlasFile);
    std::optional<AtlasFile> atlas = text ? AtlasFile::parse(*text, nullptr) : std::nullopt;
    return atlas ? texturePathFor(atlasFile, atlas->textureFileName) : std::string();
}

// Draws one frame straight from the files, leaving this cache's maps and the texture cache alone.
// The result is empty when the atlas cannot be read, the frame is absent or unsuitable, or no
// decoded picture is delivered.
std::optional<Image> SpriteFrameCache::drawnEarly(const std::string& atlasFile,
                                                  const std::string& frameName, const View& view,
                                                  Point sceneCentre) const {
    std::optional<std::string> text = Files::shared().readAll(atlasFile);
    std::optional<AtlasFile> atlas = text ? AtlasFile::parse(*text, nullptr) : std::nullopt;
    if (!atlas) {
        return std::nullopt;
    }
    const auto frame = std::find_if(atlas->frames.begin(), atlas->frames.end(),
                                    [&](const AtlasFrame& f) { return f.name == frameName; });
    // Rotated or trimmed frames are refused because the code below maps the region straight onto
    // the scene rectangle, with no turning and no offset.
    if (frame == atlas->frames.end() || frame->rotated || frame->offset.x != 0 ||
        frame->offset.y != 0 || frame->rect.size.width != frame->originalSize.width ||
        frame->rect.size.height != frame->originalSize.height) {
        return std::nullopt;
    }
    const Size size = frame->originalSize;
    const Rect scene(sceneCentre.x - size.width / 2, sceneCentre.y - size.height / 2, size.width,
                     size.height);
    const std::string picture =
        Files::shared().fullPath(texturePathFor(atlasFile, atlas->textureFileName));
    std::optional<Image> drawn;
    // The lambda fills a local by reference, so this relies on it having run before readDecoded
    // returns.
    ImageDecoder::shared().readDecoded(picture, [&](const DecodedImage& decoded) {
        // The renderer takes texture coordinates against the picture's size as drawn, so each
        // axis has the ratio of its own pixels to it.
        const float x = decoded.image.width() / decoded.contentSize.width;
        const float y = decoded.image.height() / decoded.contentSize.height;
        // A picture drawn 1024 wide but held at 512 has x = 0.5, so a frame at 100 with width 60
        // is read from 50 with width 30.
        const Rect texels(frame->rect.origin.x * x, frame->rect.origin.y * y,
                          frame->rect.size.width * x, frame->rect.size.height * y);
        drawn =
            EarlyFrame::draw(view.frameSize(), decoded.image, texels, view.sceneToWindow(scene));
    });
    return drawn;
}

// A frame added here belongs to no atlas record, so removing an atlas leaves it in place even
// under a name that atlas also uses.
void SpriteFrameCache::addFrame(const std::string& name, RefPtr<SpriteFrame> frame) {
    frames_[name] = std::move(frame);
    reportedMissing_.erase(name);
}

// The pointer is borrowed: a caller that keeps the frame past its removal from the cache needs a
// reference of its own.
SpriteFrame* SpriteFrameCache::frame(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end()) {
        return found->second.get();
    }
    auto released = released_.find(name);
    if (released != released_.end()) {
        // Copied, because addFramesFromFile erases this entry of released_ while it is still using
        // the file name.
        const std::string atlasFile = released->second;
        // Looked up again because the file may load and yet no longer contain this name.
        if (addFramesFromFile(atlasFile) && (found = frames_.find(name)) != frames_.end()) {
            return found->second.get();
        }
    }
    // insert reports true only for a new name, which limits the warning to one until the name is
    // added again.
    if (reportedMissing_.insert(name).second) {
        std::fprintf(stderr, "warning: sprite frame \"%s\" not found\n", name.c_str());
    }
    return nullptr;
}

RefPtr<SpriteFrame> SpriteFrameCache::frameOfAnotherAtlas(const std::string& name,
                                                          const std::string& atlasFile) const {
    for (const auto& [file, frames] : framesByFile_) {
        auto found = frames.find(name);
        if (file != atlasFile && found != frames.end()) {
            return found->second;
        }
    }
    return nullptr;
}

// With "star" in atlases A and B and B loaded last, removing B brings back A's frame, while
// removing A leaves B's in place. The picture stays in TextureCache; releaseAtlas is what removes
// it.
void SpriteFrameCache::removeFramesFromFile(const std::string& atlasFile) {
    auto found = framesByFile_.find(atlasFile);
    if (found == framesByFile_.end()) {
        return;
    }
    for (const auto& [name, frame] : found->second) {
        auto shown = frames_.find(name);
        // The name now shows a frame from elsewhere, which must not be taken away with this atlas.
        if (shown == frames_.end() || shown->second != frame) {
            continue;
        }
        if (RefPtr<SpriteFrame> other = frameOfAnotherAtlas(name, atlasFile)) {
            shown->second = std::move(other);
        } else {
            frames_.erase(shown);
        }
    }
    framesByFile_.erase(found);
    textureByFile_.erase(atlasFile);
}

// Only counts; it loads nothing, so an atlas may be held before its frames are added.
void SpriteFrameCache::retainAtlas(const std::string& atlasFile) {
    ++holds_[atlasFile];
}

void SpriteFrameCache::releaseAtlas(const std::string& atlasFile) {
    auto held = holds_.find(atlasFile);
    // After two retains the first release leaves 1 and stops here. A release without a matching
    // hold does nothing.
    if (held == holds_.end() || --held->second > 0) {
        return;
    }
    holds_.erase(held);
    auto frames = framesByFile_.find(atlasFile);
    if (frames == framesByFile_.end()) {
        return;
    }
    for (const auto& [name, frame] : frames->second) {
        // Names are noted before the frames are dropped, since this loop reads the record that
        // removal erases. A name another atlas still provides needs no reload.
        if (!frameOfAnotherAtlas(name, atlasFile)) {
            released_[name] = atlasFile;
        }
    }
    // Must come before removeFramesFromFile, which erases the entry that names the picture.
    TextureCache::shared().remove(textureByFile_[atlasFile]);
    removeFramesFromFile(atlasFile);
}

// Holds and released names are forgotten too, so frame() will not reload an atlas by itself until
// it has been added and released again.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    framesByFile_.clear();
    textureByFile_.clear();
    holds_.clear();
    released_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
