// The goal zone.
#include "kit/check_triggers.h"

#include "level/game_manager.h"
#include "platform/physics/collider.h"

namespace velmora {

void CheckTriggers::describe(TypeBuilder<CheckTriggers>& t) {
    t.field("WinFx", &CheckTriggers::WinFx).field("IsOnce", &CheckTriggers::IsOnce);
}

void CheckTriggers::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player") || IsOnce) return;
    IsOnce = true;
    if (SceneObject* fx = WinFx.get()) fx->setActive(true);
    if (gameManager::instance) gameManager::instance->OnLevelComplete();
    startRoutine(settle());
}

// The zone waits a second after firing; nothing follows the wait.
Routine CheckTriggers::settle() { co_await wait::seconds(1); }

}  // namespace velmora
