// The self-destroying object (scheduled call).
#include "behaviours/destroy.h"

#include "platform/core/engine.h"

namespace velmora {

void Destroy::onStart() { schedule("Dest", kDelay); }

void Destroy::Dest() { engine().destroy(object()); }

}  // namespace velmora
