// Names of the easing curves, as scene files and the registry write them.
#include "platform/tween/ease.h"

namespace velmora {

const char* easeName(Ease ease) {
    switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    }
    return "Unknown";
}

}  // namespace velmora
