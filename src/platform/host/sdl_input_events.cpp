// The window hosts' translation of SDL's pointer, touch and key events.
#include "platform/host/sdl_input_events.h"

#include <algorithm>

#include "platform/input/input.h"

namespace velmora {

// Translates one SDL event at a time into pointer, touch and key calls on the Input, and tells the
// caller whether the event was of a kind handled here. Mouse positions are scaled from window
// coordinates and touches from SDL's 0 to 1 range, and both are flipped so that y points up. The
// only state kept between events is the map of live touches, which gains an entry at a finger's
// first event and loses it when the finger lifts.
bool SdlInputEvents::handle(const SDL_Event& e, Input& in, int winW, int winH, int pixW, int pixH) {
    // The lower bound of 1 prevents a division by zero for a window without size. A window 800
    // wide with 1600 pixels gives a factor of 2.
    const float sx = static_cast<float>(pixW) / std::max(1, winW);
    const float sy = static_cast<float>(pixH) / std::max(1, winH);
    auto toScreen = [&](float x, float y) { return glm::vec2(x * sx, pixH - y * sy); };
    auto fingerAt = [&](const SDL_TouchFingerEvent& f) { return glm::vec2(f.x * pixW, (1 - f.y) * pixH); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons and mouse copies of touches are dropped but still return true, so the
            // caller does not see them as unhandled.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in.pointerDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.pointerMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) in.pointerUp();
            return true;
        case SDL_FINGERDOWN: in.touchDown(fingerId(e.tfinger.fingerId), fingerAt(e.tfinger)); return true;
        case SDL_FINGERMOTION: in.touchMove(fingerId(e.tfinger.fingerId), fingerAt(e.tfinger)); return true;
        case SDL_FINGERUP:
            // The id is looked up before the erase; afterwards fingerId would register the finger
            // anew, possibly under another number.
            in.touchUp(fingerId(e.tfinger.fingerId));
            fingers_.erase(e.tfinger.fingerId);
            return true;
        case SDL_KEYDOWN:
            // Key repeats are dropped, so holding a key gives one keyDown.
            if (!e.key.repeat) in.keyDown(keyName(e.key.keysym.scancode));
            return true;
        case SDL_KEYUP: in.keyUp(keyName(e.key.keysym.scancode)); return true;
        default: return false;
    }
}

std::string SdlInputEvents::keyName(SDL_Scancode code) {
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) return "Escape";
    const char* n = SDL_GetScancodeName(code);
    return n && *n ? n : "Unknown";
}

int SdlInputEvents::fingerId(SDL_FingerID id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    // Searches for the smallest number no live touch uses: with 0 and 2 taken, the next finger
    // gets 1.
    int next = 0;
    for (;; ++next) {
        bool used = false;
        for (const auto& entry : fingers_) used = used || entry.second == next;
        if (!used) break;
    }
    fingers_[id] = next;
    return next;
}

}  // namespace velmora
