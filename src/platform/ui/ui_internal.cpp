// Tree walks shared by hit testing, drawing and the queries.
#include "platform/ui/ui_internal.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_drawable.h"

namespace velmora::ui_detail {

// Folds canvas-group state along a path, finds controls and picks the topmost element under a
// point. The state is passed by value; alphas multiply and flags are and-ed, so groupsAbove can
// fold upwards while hitInTree folds downwards with the same meaning. hitTest needs its list in
// draw order, as canvasesInDrawOrder returns it, because it walks that list backwards to meet the
// topmost canvas first. Groups, controls and drawables that are disabled or queued for destruction
// count as absent.
GroupState applyGroups(const SceneObject& o, GroupState s) {
    for (const auto& c : o.components()) {
        if (!c->enabled() || c->destroyQueued()) continue;
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return s;
}

GroupState groupsAbove(const SceneObject& o) {
    GroupState s;
    for (const SceneObject* p = o.parent(); p; p = p->parent()) s = applyGroups(*p, s);
    return s;
}

UiControl* enabledControl(Component& c) {
    if (!c.enabled() || c.destroyQueued()) return nullptr;
    return dynamic_cast<UiControl*>(&c);
}

SceneObject* controlObjectAt(SceneObject& from, const SceneObject* stopAt) {
    for (SceneObject* o = &from; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (enabledControl(*c)) return o;
        // Checked after the components, so a control on stopAt itself is still found.
        if (o == stopAt) break;
    }
    return nullptr;
}

std::vector<Canvas*> canvasesInDrawOrder(const std::vector<Canvas*>& canvases) {
    // Sorting a copy leaves the caller's list in its own order, which is what breaks ties between
    // equal sortOrders.
    std::vector<Canvas*> out = canvases;
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

UiRect touchRect(const SceneObject& o, const UiRect& rect, float canvasScale) {
    const Vec2 size = rect.size();
    // An empty rect (scaled to nothing) stays untouchable; only controls grow.
    if (size.x <= 0 || size.y <= 0) return rect;
    // Uses the canvas scale, not the element's own, so a control shrunk by localScale still gets
    // the full minimum. At canvas scale 1.5 the minimum is 144 pixels, and a control 60 pixels
    // tall grows by 42 above and below; its width stays the same.
    const float minHeight = kMinTouchHeight * canvasScale;
    if (size.y >= minHeight) return rect;
    bool control = false;
    for (const auto& c : o.components()) control = control || (c->enabled() && !c->destroyQueued() && dynamic_cast<const UiControl*>(c.get()));
    if (!control) return rect;
    const float grow = (minHeight - size.y) * 0.5f;
    return UiRect{{rect.min.x, rect.min.y - grow}, {rect.max.x, rect.max.y + grow}};
}

namespace {

bool catchesPointer(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled() || c->destroyQueued()) continue;
        if (auto* d = dynamic_cast<const UiDrawable*>(c.get()); d && d->raycastTarget) return true;
    }
    return false;
}

// Children after their parent and later siblings after earlier ones are drawn on top, so the
// search goes in reverse: last child first, the object itself last.
SceneObject* hitInTree(SceneObject& o, const UiFrame& frame, GroupState groups, const Vec2& p, float canvasScale) {
    // Flags are and-ed on the way down, so no descendant could turn blocking back on and the whole
    // subtree can be skipped.
    if (!groups.blocksRaycasts) return nullptr;
    for (size_t i = o.childCount(); i-- > 0;) {
        SceneObject& child = *o.child(i);
        // A nested canvas is a tree of its own, searched in its own sortOrder turn.
        if (!child.activeInHierarchy() || child.getComponent<Canvas>()) continue;
        // The parent's rect is not tested before descending, so a child that sticks out of its
        // parent can still be hit.
        if (SceneObject* hit = hitInTree(child, childFrame(frame, child), applyGroups(child, groups), p, canvasScale))
            return hit;
    }
    return catchesPointer(o) && touchRect(o, frame.rect, canvasScale).contains(p) ? &o : nullptr;
}

}  // namespace

SceneObject* hitTest(const std::vector<Canvas*>& drawOrder, const Vec2& p) {
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        SceneObject& root = (*it)->object();
        if (!root.activeInHierarchy()) continue;
        const GroupState groups = applyGroups(root, groupsAbove(root));
        const UiFrame frame = canvasFrame(**it);
        // The canvas frame's scale is passed down unchanged as canvasScale, while each child's
        // frame scale also takes in localScale.
        if (SceneObject* hit = hitInTree(root, frame, groups, p, frame.scale.y)) return hit;
    }
    return nullptr;
}

}  // namespace velmora::ui_detail
