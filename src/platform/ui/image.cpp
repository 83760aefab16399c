// Image registration.
#include "platform/ui/image.h"

namespace velmora {

// Registers the image's fields by name; color and raycastTarget are inherited through UiDrawable,
// not declared in Image.
void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("raycastTarget", &Image::raycastTarget)
        .field("cornerRadius", &Image::cornerRadius);
}

}  // namespace velmora
