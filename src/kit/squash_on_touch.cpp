// The squashable enemy.
#include "kit/squash_on_touch.h"

#include "platform/core/asset_store.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace velmora {

// Reacts to the first player contact by placing the optional effect and then destroying its own
// object.
void SquashOnTouch::describe(TypeBuilder<SquashOnTouch>& t) {
    t.field("puff", &SquashOnTouch::puff).field("squashed", &SquashOnTouch::squashed);
}

void SquashOnTouch::onTriggerEnter(Collider& other) {
    if (squashed || !other.object().compareTag("Player")) return;
    // Set before the destruction, so that a further contact reported in the meantime cannot place
    // a second puff.
    squashed = true;
    if (puff) engine().instantiate(*puff, transform().position(), Quat(1, 0, 0, 0));
    engine().destroy(object());
}

}  // namespace velmora
