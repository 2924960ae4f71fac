#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

// Where items sit across a list.
enum class ListGravity { Left, Center, Right };

// A vertical list on a ScrollView: items stacked from the top down in the order given, with
// `itemsMargin()` units between neighbours, each placed by its bounding box (so any anchor
// works) and centred across by default. The inner container grows to hold them all. Items are
// children of the container; the list keeps them in its own order too.
class ListView : public ScrollView {
  public:
    static ListView* create(Size viewSize);

    void pushBackItem(Node* item);
    void insertItem(Node* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeAllItems();
    const std::vector<Node*>& items() const { return items_; }
    Node* itemAt(std::size_t index) const;

    float itemsMargin() const { return margin_; }
    void setItemsMargin(float margin);
    void setGravity(ListGravity gravity);
    // Lays the items out again (after an item changed its size).
    void refreshLayout();

  protected:
    ListView() = default;

  private:
    std::vector<Node*> items_;
    float margin_ = 0;
    ListGravity gravity_ = ListGravity::Center;
};

}  // namespace engine
