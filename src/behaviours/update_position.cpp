// The origin keeper.
#include "behaviours/update_position.h"

#include "platform/core/scene_object.h"

namespace velmora {

void UpdatePosition::onUpdate() { transform().setLocalPosition({0, 0, 0}); }

}  // namespace velmora
