// A filled rectangle of the element's rect, optionally textured by a sprite and with rounded
// corners. Catches pointer events by default.
#pragma once

#include <string>

#include "platform/core/type_registry.h"
#include "platform/ui/ui_drawable.h"

namespace velmora {

class Image : public UiDrawable {
public:
    // Asset path of the texture (under assets/); empty for a plain colour. The renderer
    // resolves it.
    std::string sprite;
    float cornerRadius = 0;  // reference pixels

    static void describe(TypeBuilder<Image>& t);
};

}  // namespace velmora
