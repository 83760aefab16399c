// RectTransform registration.
#include "platform/ui/rect_transform.h"

namespace velmora {

// Pairs each of the five placement fields with a string name on the type builder; childFrame reads
// the same members directly.
void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace velmora
