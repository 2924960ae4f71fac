#include "scenes/GamePlayLayer.h"

GamePlayLayer* GamePlayLayer::create() {
    auto* layer = new GamePlayLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GamePlayLayer::init() {
    return initWithColor(kBaseColor);
}
