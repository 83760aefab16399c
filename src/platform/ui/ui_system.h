// The UI event system: installed by installUi, it keeps the live canvases and buttons and, at
// FramePhase::UI, routes each pointer event of the frame to the topmost element under it, as a
// finger would. Each pointer id (-1 the mouse, otherwise a touch) tracks its own pressed control.
// See docs/ui.md for the routing rules.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"
#include "platform/input/input.h"

namespace velmora {

class Button;
class Canvas;
class Component;
class Engine;
class SceneObject;

class UiSystem {
public:
    // Finds the scene object under a screen point in the 3D world (for instance a ray cast from
    // the main camera against colliders), or null. Asked only where no UI element is hit.
    using ScenePicker = std::function<SceneObject*(const Vec2& screenPoint)>;

    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Routes this frame's pointer events (engine.input().pointerEvents()), then lets go of every
    // press whose control can no longer be reached (see releaseLostPresses).
    void processPointerEvents();
    // A press whose control was hidden, deactivated, made non-interactable or covered by another
    // element since it went down gets its release now (no click), so the control never stays
    // held by a finger that can no longer lift off it.
    void releaseLostPresses();
    // Lets go of every press (no click).
    void releaseAll();
    // Owns the system's listeners elsewhere (going to the background).
    const Lifetime& lifetime() const { return lifetime_; }
    // Routes one pointer event; processPointerEvents calls it for each event in order.
    void handle(const PointerEvent& event);

    // Lets 3D objects with controls (an EventTrigger on an object with a collider) receive the
    // pointer where no UI element is hit. An empty function removes the picker.
    void setScenePicker(ScenePicker picker) { picker_ = std::move(picker); }

    // The topmost UI object under `screenPoint` that catches pointers, or null.
    SceneObject* hitTest(const Vec2& screenPoint) const;
    // The object whose controls would receive a pointer going down at `screenPoint`: the nearest
    // object with a control at or above the topmost UI hit, or the scene picker's object when no
    // UI element is hit. Null when nothing is there or the hit element has no control above it.
    SceneObject* receiverAt(const Vec2& screenPoint) const;
    // The object pressed by pointer `id`, or null.
    SceneObject* pressedBy(int id) const;

    // Enabled canvases in draw order (lowest sortOrder first).
    std::vector<Canvas*> canvases() const;
    // Enabled buttons (their tints are looked up when drawing).
    std::vector<Button*> buttons() const;

    // ---- called by the components ------------------------------------------------------
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addButton(Button& b);
    void removeButton(Button& b);

private:
    struct Press {
        Ref<SceneObject> receiver;
        std::vector<Ref<Component>> controls;  // the controls that took the press
        Vec2 pressPosition{0, 0};
    };
    bool pressIsLost(const Press& rec) const;
    void press(int id, const Vec2& p);
    void drag(int id, const Vec2& p);
    // `p` by value: callers pass the press's own position, which the release erases.
    void release(int id, Vec2 p, bool allowClick);

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Button>> buttons_;
    std::map<int, Press> presses_;
    ScenePicker picker_;
    Lifetime lifetime_;  // last, so it ends first
};

}  // namespace velmora
