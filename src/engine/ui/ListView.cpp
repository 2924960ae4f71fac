/*
 * Keeps an ordered list of item pointers beside the container's children and recomputes all
 * positions after a change. The container's child list is what holds the items, so both must be
 * changed together. Layout goes through setInnerContainerSize(), which also preserves the scroll
 * position.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine {

ListView* ListView::create(Size viewSize) {
    auto* list = new ListView();
    list->setContentSize(viewSize);
    list->jumpToTop();
    list->autorelease();
    return list;
}

void ListView::pushBackItem(Node* item) {
    insertItem(item, items_.size());
}

void ListView::insertItem(Node* item, std::size_t index) {
    // An item that already has a parent is ignored; an index past the end appends.
    if (!item || item->parent()) {
        return;
    }
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<long>(index), item);
    container()->addChild(item);
    refreshLayout();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) {
        return;
    }
    Node* item = items_[index];
    // Forgotten before removeChild(), which may destroy the item.
    items_.erase(items_.begin() + static_cast<long>(index));
    container()->removeChild(item);
    refreshLayout();
}

void ListView::removeAllItems() {
    for (Node* item : items_) {
        container()->removeChild(item);
    }
    items_.clear();
    refreshLayout();
}

Node* ListView::itemAt(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshLayout();
}

void ListView::setGravity(ListGravity gravity) {
    gravity_ = gravity;
    refreshLayout();
}

// Items 40 and 60 high with margin 10 need 110. In a view 200 high the container stays 200, and
// their bottoms land at 160 and 90.
void ListView::refreshLayout() {
    float total = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        total += items_[i]->boundingBox().size.height + (i > 0 ? margin_ : 0);
    }
    Size view = contentSize();
    setInnerContainerSize(Size(view.width, total));
    // Read back because the container may be larger than asked for.
    float width = innerContainerSize().width;
    float top = innerContainerSize().height;
    for (Node* item : items_) {
        Rect box = item->boundingBox();
        float left = gravity_ == ListGravity::Left    ? 0
                     : gravity_ == ListGravity::Right ? width - box.size.width
                                                      : (width - box.size.width) / 2;
        Point wanted(left, top - box.size.height);
        // Shifts by the box's error, so the anchor never enters the sum.
        item->setPosition(item->position() + (wanted - box.origin));
        top -= box.size.height + margin_;
    }
}

}  // namespace engine
