// SDL's input events as the engine's input, shared by the window hosts (desktop and web): the
// mouse stands in for one finger (SDL's copies of touches as mouse events are dropped), touches
// keep small stable ids, and the device's back key arrives as "Escape" like the key itself.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

namespace velmora {

class Input;

class SdlInputEvents {
public:
    // Feeds `e` to `in` when it is a pointer, touch or key event and returns true; false leaves it
    // to the caller. Window coordinates (winW x winH) become drawable pixels (pixW x pixH), y up.
    bool handle(const SDL_Event& e, Input& in, int winW, int winH, int pixW, int pixH);

    static std::string keyName(SDL_Scancode code);

private:
    // SDL's finger ids are large and device-made; the engine's are small and stable per touch.
    int fingerId(SDL_FingerID id);

    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace velmora
