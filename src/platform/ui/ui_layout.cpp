// Rect layout: canvas frames and child frames, computed on demand from the parent chain.
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace velmora {

UiFrame canvasFrame(const Canvas& canvas) {
    const Engine& e = canvas.engine();
    const float s = canvas.scaleFactor();
    return {UiRect{{0, 0}, {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())}}, Vec2(s, s)};
}

UiFrame childFrame(const UiFrame& parent, const SceneObject& child) {
    const RectTransform* rt = child.getComponent<RectTransform>();
    if (!rt) return parent;
    const Vec2 span = parent.rect.size();
    const Vec2 anchorLo = parent.rect.min + rt->anchorMin * span;
    const Vec2 anchorHi = parent.rect.min + rt->anchorMax * span;
    // Offsets are reference pixels: the parent's scale turns them into screen pixels.
    Vec2 size = (anchorHi - anchorLo) + rt->sizeDelta * parent.scale;
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition * parent.scale;
    const Vec3& ls = child.transform().localScale();
    const Vec2 local(ls.x, ls.y);
    size *= local;
    const Vec2 a = pivotAt - size * rt->pivot;
    const Vec2 b = a + size;
    // A negative scale mirrors the rect; keep min below max so hit tests still work.
    return {UiRect{glm::min(a, b), glm::max(a, b)}, parent.scale * local};
}

Canvas* owningCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

std::optional<UiFrame> uiFrameOf(const SceneObject& object) {
    Canvas* canvas = owningCanvas(object);
    if (!canvas) return std::nullopt;
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o != &canvas->object(); o = o->parent()) chain.push_back(o);
    UiFrame f = canvasFrame(*canvas);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = childFrame(f, **it);
    return f;
}

}  // namespace velmora
