// The character's fail-zone contact.
#include "kit/fail_check.h"

#include "level/game_manager.h"
#include "platform/physics/collider.h"

namespace velmora {

// Passes a contact with a "Fail" collider on to the game manager, and drops it while no manager
// instance exists.
void FailCheck::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Fail") && gameManager::instance) gameManager::instance->OnLevelFail();
}

}  // namespace velmora
