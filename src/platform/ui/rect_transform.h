// The placement of a UI element inside its parent's rect. Anchors (0..1 of the parent rect)
// give the reference points; with anchorMin == anchorMax the element has a fixed size
// (sizeDelta), with them apart it stretches and sizeDelta is added to the anchored span. The
// pivot (0..1 of the element) sits at anchoredPosition from the anchors' point; the object's
// localScale scales the element and its children about that pivot.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // reference pixels
    Vec2 sizeDelta{100, 100};     // reference pixels

    static void describe(TypeBuilder<RectTransform>& t);
};

}  // namespace velmora
