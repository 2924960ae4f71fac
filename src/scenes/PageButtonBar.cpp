/*
 * Builds the bottom bar of a paged screen and sets which arrows show. The bar button comes first,
 * because its picture's proportions give the height used for the container and for centring both
 * arrows. The parts are returned as plain pointers, so the caller has to add the container to its
 * tree to keep them.
 */
#include "scenes/PageButtonBar.h"

#include <utility>

#include "app/SoundNames.h"
#include "app/Subroutine.h"

namespace {

engine::Button* barButton(engine::Button::Callback callback, const char* picture,
                          engine::Point anchor, engine::Point position) {
    engine::Button* button =
        Subroutine::myButton(position, std::move(callback), SoundNames::kButtonTap, 0, picture, "",
                             "", engine::TextureSource::SpriteFrame);
    button->setAnchorPoint(anchor);
    return button;
}

}  // namespace

PageButtonBar::Parts PageButtonBar::build(float width, engine::Button::Callback onBar,
                                          engine::Button::Callback onPrev,
                                          engine::Button::Callback onNext) {
    Parts parts;
    parts.bar = barButton(std::move(onBar), "btn_v.png", engine::Point(0.5f, 0),
                          engine::Point(width / 2, 0));
    const engine::Size picture = parts.bar->contentSize();
    // A picture of 640 × 80 at width 320 gives a height of 40. A picture without width gives 0
    // instead of a division by zero.
    parts.height = picture.width > 0 ? width * picture.height / picture.width : 0;
    parts.bar->setContentSize(engine::Size(width, parts.height));

    parts.container = engine::Node::create();
    parts.container->setContentSize(engine::Size(width, parts.height));
    parts.container->setPosition(0, 0);
    // Added before the arrows, which lie over its two ends.
    parts.container->addChild(parts.bar);
    parts.prev = barButton(std::move(onPrev), "prev.png", engine::Point(0, 0.5f),
                           engine::Point(0, parts.height / 2));
    parts.container->addChild(parts.prev);
    parts.next = barButton(std::move(onNext), "next.png", engine::Point(1, 0.5f),
                           engine::Point(width, parts.height / 2));
    parts.container->addChild(parts.next);
    return parts;
}

void PageButtonBar::showPageButtons(engine::Button* prev, engine::Button* next, int page,
                                    int pageCount) {
    prev->setVisible(page > 1);
    next->setVisible(page < pageCount);
}
