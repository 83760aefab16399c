// Input state for one frame: the primary pointer (mouse or first finger), touches, keys, named
// axes and named buttons. The host and scripts feed raw events; beginFrame() turns the events
// since the last frame into this frame's state. Positions are screen pixels, origin bottom-left.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>

namespace velmora {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// One pointer event of this frame, in order, for the UI event system. id -1 is the mouse.
// Cancel: the pointer is gone without lifting over anything (the application went to the
// background); it ends a press like Up but never clicks.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel } kind;
    int id = -1;
    glm::vec2 position{0};
};

// One event of the immediate-mode event pass (Component::onEventPass), from the primary pointer
// (the mouse or the first finger): going down, moving while held, going up; or the pass that runs
// once every frame after them, which carries no pointer event.
struct EventPassEvent {
    enum class Kind { Frame, PointerDown, PointerDrag, PointerUp } kind = Kind::Frame;
    glm::vec2 position{0};  // screen pixels; the pointer's position for a Frame event
};

class Input {
public:
    // ---- feeding (host, scripts) ------------------------------------------------------------
    void pointerDown(glm::vec2 position);
    void pointerMove(glm::vec2 position);
    void pointerUp();
    void touchDown(int id, glm::vec2 position);
    void touchMove(int id, glm::vec2 position);
    void touchUp(int id);
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    // A key pressed and released: down this frame, up the next.
    void keyTap(const std::string& name);
    // A named axis set by a script or an on-screen control; it overrides the keys until cleared.
    void setAxis(const std::string& name, float value);
    // Hands the axis back to its keys ("Horizontal", "Vertical") or to 0.
    void clearAxis(const std::string& name);
    // A named button held by a script or an on-screen control until set up again.
    void setButton(const std::string& name, bool down);

    // Applies the events queued since the last frame. Called by the engine first thing in a frame.
    // A press always lasts at least the frame in which it went down: an up (key, pointer or
    // touch) that follows its own down in the same batch, and everything queued after it, waits
    // for the next frame.
    void beginFrame();
    // For what covers the whole screen (a full-screen ad): this frame's presses and moves reach
    // nobody else. Releases still go through, so a press that began before ends cleanly.
    void blockPointerPresses();

    // While suspended (the application is in the background) every fed event is dropped. Going
    // into suspension lets go of everything held: at the next frame held keys go up, touches end
    // as cancelled and the pointer goes up with a Cancel event.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    // ---- queries ----------------------------------------------------------------------------
    bool pointerWentDown() const { return pointerWentDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerWentUp() const { return pointerWentUp_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    glm::vec2 pointerDelta() const { return pointerDelta_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(i); }

    bool keyWentDown(const std::string& name) const { return keysDown_.count(name) > 0; }
    bool keyHeld(const std::string& name) const { return keysHeld_.count(name) > 0; }
    bool keyWentUp(const std::string& name) const { return keysUp_.count(name) > 0; }

    // "Horizontal", "Vertical" (arrow keys or set by scripts), "Mouse X", "Mouse Y" (pointer
    // movement this frame, a tenth of a pixel per unit, unless set by scripts), any other set axis.
    float axis(const std::string& name) const;
    // A named button is held while it is set (scripts, on-screen controls) or while one of its
    // keys is held ("Jump": Space); it goes down on the frame the first of these begins.
    bool buttonHeld(const std::string& name) const;
    bool buttonWentDown(const std::string& name) const;

    const std::vector<PointerEvent>& pointerEvents() const { return events_; }

    // ---- immediate-mode event pass ------------------------------------------------------
    // This frame's events of the primary pointer, in order; the engine runs the event pass once
    // for each, then once more with a Frame event.
    const std::vector<EventPassEvent>& eventPassEvents() const { return passEvents_; }
    // The event the running event pass is for (a Frame event outside the pass).
    const EventPassEvent& currentEvent() const { return current_; }
    void setCurrentEvent(const EventPassEvent& e) { current_ = e; }

private:
    // The keys that also hold a named button.
    static const std::vector<std::string>& buttonKeys(const std::string& name);

    struct Raw {
        enum class Kind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp } kind;
        int id = 0;
        glm::vec2 position{0};
        std::string key;
    };
    void feed(Raw raw);
    // Lets go of every held key, touch and the pointer (see setSuspended).
    void cancelHeld();

    std::vector<Raw> queue_;
    bool suspended_ = false, cancelPending_ = false;
    std::vector<std::string> tapRelease_, pendingTaps_;

    bool pointerWentDown_ = false, pointerHeld_ = false, pointerWentUp_ = false;
    glm::vec2 pointerPosition_{0}, pointerDelta_{0}, lastPointer_{0};
    std::vector<Touch> touches_;
    std::set<std::string> keysDown_, keysHeld_, keysUp_;
    std::map<std::string, float> axes_;
    std::set<std::string> buttonsHeld_, buttonsDown_, buttonsPending_;
    std::vector<PointerEvent> events_;
    std::vector<EventPassEvent> passEvents_;
    EventPassEvent current_;
};

}  // namespace velmora
