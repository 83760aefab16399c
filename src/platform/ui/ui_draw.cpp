// The draw visitor: a forward walk of every canvas tree.
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_system.h"

namespace velmora {

namespace {

using Tints = std::vector<std::pair<const Image*, Color>>;

// Searches by image address. An image that is no button's target gets white, which leaves its
// colour unchanged when multiplied; if two buttons share a target, the first one listed wins.
Color tintOf(const Tints& tints, const Image* img) {
    for (auto& [i, c] : tints)
        if (i == img) return c;
    return {1, 1, 1, 1};
}

Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Holds what stays the same across one canvas tree. Frame and group state travel as arguments
// instead, so each child starts from its parent's values and siblings cannot affect one another.
// The references mean a Walk must not outlive the call that made it.
struct Walk {
    const Tints& tints;
    int sortOrder;
    const std::function<void(const UiDrawItem&)>& fn;

    void visit(const SceneObject& o, const UiFrame& frame, ui_detail::GroupState groups) const {
        for (const auto& c : o.components()) {
            if (!c->enabled() || c->destroyQueued()) continue;
            const auto* d = dynamic_cast<const UiDrawable*>(c.get());
            if (!d) continue;
            UiDrawItem item;
            item.object = &o;
            item.source = d;
            item.canvasSortOrder = sortOrder;
            item.rect = frame.rect;
            item.scale = frame.scale;
            item.color = d->color;
            if (const auto* img = dynamic_cast<const Image*>(d)) {
                item.kind = UiDrawItem::Kind::Image;
                item.color = multiply(item.color, tintOf(tints, img));
                item.sprite = img->sprite;
                // A radius is a single number, so uneven scaling uses the smaller axis: radius 10
                // at scale (2, 1.5) becomes 15 pixels.
                item.cornerRadius = img->cornerRadius * std::min(frame.scale.x, frame.scale.y);
            } else if (const auto* txt = dynamic_cast<const Text*>(d)) {
                item.kind = UiDrawItem::Kind::Text;
                item.text = txt->text;
                item.fontSize = txt->fontSize * frame.scale.y;
                item.alignment = txt->alignment;
                item.bold = txt->bold;
            }
            item.color.a *= groups.alpha;
            // Only this item is dropped at zero alpha; the loop below still visits the children.
            if (item.color.a > 0) fn(item);
        }
        for (size_t i = 0; i < o.childCount(); ++i) {
            const SceneObject& child = *o.child(i);
            // A nested canvas has its own entry in the canvas list, so descending into it here
            // would draw it twice and ignore its sortOrder.
            if (!child.activeInHierarchy() || child.getComponent<Canvas>()) continue;
            visit(child, childFrame(frame, child), ui_detail::applyGroups(child, groups));
        }
    }
};

}  // namespace

void forEachUiDrawItem(Engine& engine, const std::function<void(const UiDrawItem&)>& fn) {
    UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return;
    Tints tints;
    for (Button* b : ui->buttons())
        if (const Image* img = b->targetImage()) tints.emplace_back(img, b->stateColor());
    for (Canvas* canvas : ui->canvases()) {
        const SceneObject& root = canvas->object();
        if (!root.activeInHierarchy()) continue;
        Walk walk{tints, canvas->sortOrder, fn};
        // The walk starts at the canvas object, so groups on its ancestors are folded in first;
        // otherwise a faded group around a nested canvas would not fade it.
        walk.visit(root, canvasFrame(*canvas), ui_detail::applyGroups(root, ui_detail::groupsAbove(root)));
    }
}

}  // namespace velmora
