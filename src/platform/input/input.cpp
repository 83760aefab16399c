// Input state.
#include "platform/input/input.h"

#include <algorithm>
#include <iterator>

namespace velmora {

// Nothing fed changes this frame's state: events wait in queue_ in arrival order until beginFrame
// applies them. Key taps also pass through here, by way of keyDown.
void Input::feed(Raw raw) {
    if (!suspended_) queue_.push_back(std::move(raw));
}
// Mouse events carry id -1. The two ups carry no position, so beginFrame fills in the last known
// one.
void Input::pointerDown(glm::vec2 p) { feed({Raw::Kind::PointerDown, -1, p, {}}); }
void Input::pointerMove(glm::vec2 p) { feed({Raw::Kind::PointerMove, -1, p, {}}); }
void Input::pointerUp() { feed({Raw::Kind::PointerUp, -1, {}, {}}); }
void Input::touchDown(int id, glm::vec2 p) { feed({Raw::Kind::TouchDown, id, p, {}}); }
void Input::touchMove(int id, glm::vec2 p) { feed({Raw::Kind::TouchMove, id, p, {}}); }
void Input::touchUp(int id) { feed({Raw::Kind::TouchUp, id, {}, {}}); }
void Input::keyDown(const std::string& n) { feed({Raw::Kind::KeyDown, 0, {}, n}); }
void Input::keyUp(const std::string& n) { feed({Raw::Kind::KeyUp, 0, {}, n}); }
void Input::setSuspended(bool suspended) {
    // Repeating the current state must not clear the queue or schedule a second cancel.
    if (suspended == suspended_) return;
    suspended_ = suspended;
    // Resuming leaves cancelPending_ alone, so a suspension that starts and ends between two
    // frames still lets go of what was held.
    if (!suspended) return;
    // Nothing given before the switch reaches the game either; what is held is let go.
    queue_.clear();
    pendingTaps_.clear();
    buttonsPending_.clear();
    // The letting go is put off to beginFrame, because up and cancel results set here would be
    // wiped by its clearing before the game could read them.
    cancelPending_ = true;
}
void Input::keyTap(const std::string& n) {
    if (suspended_) return;
    keyDown(n);
    // The name moves to tapRelease_ at the end of the next beginFrame, and the frame after that
    // releases it.
    pendingTaps_.push_back(n);
}
// Axes bypass the queue: a value is readable at once and stays through later frames, since
// beginFrame does not touch it.
void Input::setAxis(const std::string& name, float value) { axes_[name] = value; }
void Input::clearAxis(const std::string& name) { axes_.erase(name); }
void Input::setButton(const std::string& name, bool down) {
    if (suspended_) return;
    if (down) {
        // A repeated down for a button already held is ignored, so it does not count as going down
        // again.
        if (!buttonsHeld_.count(name)) buttonsPending_.insert(name);
    } else {
        buttonsHeld_.erase(name);
        buttonsPending_.erase(name);
    }
}

// It edits the results of beginFrame, so it has to run after it in the same frame. pointerHeld_
// stays set, which lets the later up still register.
void Input::blockPointerPresses() {
    pointerWentDown_ = false;
    // Ups and cancels still end presses made before the block.
    std::erase_if(events_, [](const PointerEvent& e) { return e.kind != PointerEvent::Kind::Up && e.kind != PointerEvent::Kind::Cancel; });
}

void Input::beginFrame() {
    // Only the one-frame results are reset here; the held sets and pointerHeld_ carry over from
    // frame to frame.
    pointerWentDown_ = pointerWentUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    events_.clear();
    passEvents_.clear();
    buttonsDown_.clear();
    for (auto& b : buttonsPending_) {
        buttonsHeld_.insert(b);
        buttonsDown_.insert(b);
    }
    buttonsPending_.clear();

    // Touches that ended last frame are gone; the others start as stationary.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }

    // This runs after the sweep of ended touches, so cancelled ones stay visible for this whole
    // frame, and before the queue, so presses fed after a resume are not cancelled.
    if (cancelPending_) {
        cancelPending_ = false;
        cancelHeld();
    }

    // Keys tapped last frame are released now, unless pressed again since.
    std::vector<std::string> releases;
    releases.swap(tapRelease_);
    std::vector<Raw> queue;
    queue.swap(queue_);
    // What went down in this batch: an up for one of them waits for the next frame, so that
    // every component sees the press held for at least one frame.
    std::set<std::string> keysDownNow;
    std::set<int> pointersDownNow;  // -1 the mouse, otherwise touch ids
    for (size_t qi = 0; qi < queue.size(); ++qi) {
        Raw& r = queue[qi];
        const bool upTooSoon = (r.kind == Raw::Kind::KeyUp && keysDownNow.count(r.key)) ||
                               (r.kind == Raw::Kind::PointerUp && pointersDownNow.count(-1)) ||
                               (r.kind == Raw::Kind::TouchUp && pointersDownNow.count(r.id));
        // With down, up, down, up queued for one key, the first frame applies the down, the second
        // the up and the next down, the third the last up.
        if (upTooSoon) {
            // Ahead of whatever was fed since, so the order of events is kept.
            queue_.insert(queue_.begin(), std::make_move_iterator(queue.begin() + static_cast<std::ptrdiff_t>(qi)),
                          std::make_move_iterator(queue.end()));
            break;
        }
        if (r.kind == Raw::Kind::KeyDown) keysDownNow.insert(r.key);
        if (r.kind == Raw::Kind::PointerDown) pointersDownNow.insert(-1);
        if (r.kind == Raw::Kind::TouchDown) pointersDownNow.insert(r.id);
        switch (r.kind) {
            case Raw::Kind::PointerDown:
            case Raw::Kind::TouchDown:
                if (r.kind == Raw::Kind::TouchDown) {
                    // The touch is added before the count is checked, so a size of 1 means this
                    // finger is the primary one.
                    touches_.push_back({r.id, r.position, {0, 0}, TouchPhase::Began});
                    // The first finger also drives the primary pointer.
                    if (touches_.size() > 1) {
                        events_.push_back({PointerEvent::Kind::Down, r.id, r.position});
                        break;
                    }
                }
                pointerWentDown_ = true;
                pointerHeld_ = true;
                pointerPosition_ = r.position;
                events_.push_back({PointerEvent::Kind::Down, r.kind == Raw::Kind::TouchDown ? r.id : -1, r.position});
                passEvents_.push_back({EventPassEvent::Kind::PointerDown, r.position});
                break;
            case Raw::Kind::PointerMove:
            case Raw::Kind::TouchMove: {
                bool primary = true;
                if (r.kind == Raw::Kind::TouchMove) {
                    for (size_t i = 0; i < touches_.size(); ++i)
                        if (touches_[i].fingerId == r.id) {
                            // Several moves in one frame add up: from x 10 to 13 and then 18 gives
                            // a delta of 3 + 5 = 8.
                            touches_[i].deltaPosition += r.position - touches_[i].position;
                            touches_[i].position = r.position;
                            // A finger that lands and moves in the same batch stays Began,
                            // otherwise its start would never be seen.
                            if (touches_[i].phase != TouchPhase::Began) touches_[i].phase = TouchPhase::Moved;
                            primary = i == 0;
                        }
                }
                if (primary) {
                    pointerPosition_ = r.position;
                    if (pointerHeld_) passEvents_.push_back({EventPassEvent::Kind::PointerDrag, r.position});
                }
                events_.push_back({PointerEvent::Kind::Move, r.kind == Raw::Kind::TouchMove ? r.id : -1, r.position});
                break;
            }
            case Raw::Kind::PointerUp:
            case Raw::Kind::TouchUp: {
                bool primary = true;
                glm::vec2 at = pointerPosition_;
                if (r.kind == Raw::Kind::TouchUp) {
                    for (size_t i = 0; i < touches_.size(); ++i)
                        if (touches_[i].fingerId == r.id) {
                            touches_[i].phase = TouchPhase::Ended;
                            at = touches_[i].position;
                            primary = i == 0;
                        }
                }
                if (primary) {
                    // After a cancel the pointer is no longer held, so a late up does not report a
                    // second release.
                    if (pointerHeld_) {
                        pointerWentUp_ = true;
                        passEvents_.push_back({EventPassEvent::Kind::PointerUp, at});
                    }
                    pointerHeld_ = false;
                }
                events_.push_back({PointerEvent::Kind::Up, r.kind == Raw::Kind::TouchUp ? r.id : -1, at});
                break;
            }
            case Raw::Kind::KeyDown:
                // Key repeats arrive as more downs; only the change from up to down counts as
                // going down.
                if (!keysHeld_.count(r.key)) keysDown_.insert(r.key);
                keysHeld_.insert(r.key);
                // Tapping a key again before its release keeps it held for another frame, with no
                // new up or down.
                releases.erase(std::remove(releases.begin(), releases.end(), r.key), releases.end());
                break;
            case Raw::Kind::KeyUp:
                if (keysHeld_.erase(r.key)) keysUp_.insert(r.key);
                break;
        }
    }
    // Done after the queue, so that a new press in this batch could first withdraw its key from
    // the list.
    for (auto& k : releases)
        if (keysHeld_.erase(k)) keysUp_.insert(k);
    // Keys tapped for this frame are released at the start of the next.
    tapRelease_.swap(pendingTaps_);
    pendingTaps_.clear();
    pointerDelta_ = pointerPosition_ - lastPointer_;
    // A finger landing far from the last position is not a movement: from (100, 100) to a press at
    // (400, 300) the delta is 0, not (300, 200). The next frame measures from the press.
    if (pointerWentDown_) pointerDelta_ = {0, 0};
    lastPointer_ = pointerPosition_;
}

void Input::cancelHeld() {
    for (const auto& k : keysHeld_) keysUp_.insert(k);
    keysHeld_.clear();
    tapRelease_.clear();
    buttonsHeld_.clear();
    // With touches present the held pointer is a finger, which gets its Cancel in the loop below;
    // this one is for the mouse alone.
    if (touches_.empty() && pointerHeld_) events_.push_back({PointerEvent::Kind::Cancel, -1, pointerPosition_});
    for (auto& t : touches_) {
        t.phase = TouchPhase::Canceled;
        events_.push_back({PointerEvent::Kind::Cancel, t.fingerId, t.position});
    }
    if (pointerHeld_) {
        pointerWentUp_ = true;
        passEvents_.push_back({EventPassEvent::Kind::PointerUp, pointerPosition_});
    }
    pointerHeld_ = false;
}

const std::vector<std::string>& Input::buttonKeys(const std::string& name) {
    // The lists are static because a reference is returned. Names without keys share the empty
    // one, so callers simply loop zero times.
    static const std::vector<std::string> jump{"Space"}, none;
    return name == "Jump" ? jump : none;
}

bool Input::buttonHeld(const std::string& name) const {
    if (buttonsHeld_.count(name)) return true;
    for (const std::string& k : buttonKeys(name))
        if (keyHeld(k)) return true;
    return false;
}

bool Input::buttonWentDown(const std::string& name) const {
    // Down only when nothing else was holding it already.
    bool downNow = buttonsDown_.count(name) > 0;
    // beginFrame puts a new button in both sets, so being held counts as earlier only when it did
    // not go down this frame.
    bool heldBefore = buttonsHeld_.count(name) > 0 && !downNow;
    for (const std::string& k : buttonKeys(name)) {
        // A key that just went down is also in the held set, so this test must come first. If
        // Space was already held when a script sets "Jump", the result is false.
        if (keyWentDown(k)) downNow = true;
        else if (keyHeld(k)) heldBefore = true;
    }
    return downNow && !heldBefore;
}

float Input::axis(const std::string& name) const {
    // A set value wins even when it is 0, which lets a script hold an axis still while keys are
    // down.
    if (auto it = axes_.find(name); it != axes_.end()) return it->second;
    if (name == "Horizontal")
        return (keyHeld("Right") || keyHeld("D") ? 1.0f : 0.0f) - (keyHeld("Left") || keyHeld("A") ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (keyHeld("Up") || keyHeld("W") ? 1.0f : 0.0f) - (keyHeld("Down") || keyHeld("S") ? 1.0f : 0.0f);
    // Movement counts only while the pointer is held: a 30 pixel drag in one frame reads as 3.
    if (name == "Mouse X") return pointerHeld_ ? pointerDelta_.x * 0.1f : 0.0f;
    if (name == "Mouse Y") return pointerHeld_ ? pointerDelta_.y * 0.1f : 0.0f;
    return 0.0f;
}

}  // namespace velmora
