#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A picture the renderer can draw from, `width()` x `height()` pixels. Made by a Renderer from
// an Image; sprites, labels and sprite frames share it through RefPtr. The renderer that made it
// owns the backend object behind `handle()` and frees it when the texture is deleted.
class Texture : public Ref {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    void* handle() const { return handle_; }

protected:
    Texture(int width, int height, void* handle) : width_(width), height_(height), handle_(handle) {}

private:
    int width_;
    int height_;
    void* handle_;
};

}  // namespace engine
