// Pointer routing: hit test from the top, press, drag, release and click.
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_queries.h"

namespace velmora {

namespace {

template <class T>
void addUnique(std::vector<Ref<T>>& list, T& item) {
    for (auto& r : list)
        if (r.get() == &item) return;
    list.push_back(Ref<T>(&item));
}

template <class T>
void removeItem(std::vector<Ref<T>>& list, T& item) {
    // Destroyed entries read as null; drop them on the way.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.get() == &item; }), list.end());
}

template <class T>
std::vector<T*> live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (auto& r : list)
        if (T* t = r.get()) out.push_back(t);
    return out;
}

}  // namespace

void UiSystem::addCanvas(Canvas& c) { addUnique(canvases_, c); }
void UiSystem::removeCanvas(Canvas& c) { removeItem(canvases_, c); }
void UiSystem::addButton(Button& b) { addUnique(buttons_, b); }
void UiSystem::removeButton(Button& b) { removeItem(buttons_, b); }

std::vector<Canvas*> UiSystem::canvases() const { return ui_detail::canvasesInDrawOrder(live(canvases_)); }
std::vector<Button*> UiSystem::buttons() const { return live(buttons_); }

SceneObject* UiSystem::hitTest(const Vec2& screenPoint) const { return ui_detail::hitTest(canvases(), screenPoint); }

SceneObject* UiSystem::receiverAt(const Vec2& screenPoint) const {
    if (SceneObject* hit = hitTest(screenPoint)) {
        // A graphic with no control above it is still on top: it swallows the pointer.
        Canvas* canvas = owningCanvas(*hit);
        return ui_detail::controlObjectAt(*hit, canvas ? &canvas->object() : nullptr);
    }
    if (picker_)
        if (SceneObject* picked = picker_(screenPoint); picked && picked->activeInHierarchy())
            return ui_detail::controlObjectAt(*picked, nullptr);
    return nullptr;
}

SceneObject* UiSystem::pressedBy(int id) const {
    auto it = presses_.find(id);
    return it == presses_.end() ? nullptr : it->second.receiver.get();
}

void UiSystem::processPointerEvents() {
    // A copy: handlers may feed new input, which belongs to the next frame anyway.
    const std::vector<PointerEvent> events = engine_.input().pointerEvents();
    for (const PointerEvent& ev : events) handle(ev);
    releaseLostPresses();
}

bool UiSystem::pressIsLost(const Press& rec) const {
    SceneObject* receiver = rec.receiver.get();
    if (!receiver || !receiver->activeInHierarchy()) return true;
    bool operable = false;
    for (const auto& ref : rec.controls)
        if (const Component* c = ref.get(); c && isInteractableControl(*c)) operable = true;
    if (!operable) return true;
    // Covered: something else now takes pointers at the place it was pressed. A control that
    // has moved away from that place (nothing of it there any more) keeps its press.
    SceneObject* top = hitTest(rec.pressPosition);
    if (!top) return false;
    for (const SceneObject* o = top; o; o = o->parent())
        if (o == receiver) return false;
    if (!owningCanvas(*receiver)) return true;  // a world object under a UI element
    const auto frame = uiFrameOf(*receiver);
    return frame && frame->rect.contains(rec.pressPosition);
}

void UiSystem::releaseLostPresses() {
    std::vector<int> lost;
    for (const auto& [id, rec] : presses_)
        if (pressIsLost(rec)) lost.push_back(id);
    for (int id : lost) release(id, presses_.at(id).pressPosition, false);
}

void UiSystem::releaseAll() {
    std::vector<int> ids;
    for (const auto& [id, rec] : presses_) ids.push_back(id);
    for (int id : ids)
        if (presses_.count(id)) release(id, presses_.at(id).pressPosition, false);
}

void UiSystem::handle(const PointerEvent& ev) {
    switch (ev.kind) {
        case PointerEvent::Kind::Down:
            // A second down without an up (a lost event) ends the first press without a click.
            if (presses_.count(ev.id)) release(ev.id, ev.position, false);
            press(ev.id, ev.position);
            break;
        case PointerEvent::Kind::Move: drag(ev.id, ev.position); break;
        case PointerEvent::Kind::Up: release(ev.id, ev.position, true); break;
        case PointerEvent::Kind::Cancel: release(ev.id, ev.position, false); break;
    }
}

void UiSystem::press(int id, const Vec2& p) {
    SceneObject* receiver = receiverAt(p);
    if (!receiver) return;
    Press rec{Ref<SceneObject>(receiver), {}, p};
    for (const auto& c : receiver->components())
        if (ui_detail::enabledControl(*c) && isInteractableControl(*c)) rec.controls.push_back(Ref<Component>(c.get()));
    // Non-interactable controls take nothing, but the pointer stays blocked.
    if (rec.controls.empty()) return;
    const std::vector<Ref<Component>> controls = rec.controls;
    presses_[id] = std::move(rec);
    const PointerData data{id, p, p};
    for (auto& ref : controls)
        if (Component* c = ref.get(); c && isInteractableControl(*c)) dynamic_cast<UiControl*>(c)->pointerPressed(data);
}

void UiSystem::drag(int id, const Vec2& p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    const PointerData data{id, p, it->second.pressPosition};
    const std::vector<Ref<Component>> controls = it->second.controls;
    for (auto& ref : controls)
        if (Component* c = ref.get(); c && isInteractableControl(*c)) dynamic_cast<UiControl*>(c)->pointerDragged(data);
}

void UiSystem::release(int id, Vec2 p, bool allowClick) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // Taken out first: a handler may press again or end the press some other way.
    const Press rec = std::move(it->second);
    presses_.erase(it);
    const PointerData data{id, p, rec.pressPosition};
    for (auto& ref : rec.controls)
        if (Component* c = ref.get()) dynamic_cast<UiControl*>(c)->pointerReleased(data);
    if (!allowClick) return;
    SceneObject* receiver = rec.receiver.get();
    if (!receiver || receiverAt(p) != receiver) return;
    for (auto& ref : rec.controls)
        if (Component* c = ref.get(); c && isInteractableControl(*c)) dynamic_cast<UiControl*>(c)->pointerClicked(data);
}

}  // namespace velmora
