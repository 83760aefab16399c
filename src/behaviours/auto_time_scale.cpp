// The time scale set on start.
#include "behaviours/auto_time_scale.h"

#include "platform/core/engine.h"

namespace velmora {

void AutoTimeScale::onStart() { engine().time().setTimeScale(TimeScale); }

}  // namespace velmora
