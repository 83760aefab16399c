// A camera switcher: shows one camera of its list at a time, the first on start; changeCamera()
// (bound to a button) and the key C show the next, wrapping from the last to the first. Each
// switch is logged.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Camera;

class CameraIndexChange : public Component {
public:
    std::vector<Ref<Camera>> cameras;

    static void describe(TypeBuilder<CameraIndexChange>& t);
    void onStart() override;
    void onUpdate() override;
    void changeCamera();

private:
    void show(int index, bool shown);
    void logShown(int index);

    int currentCameraIndex = 0;
};

}  // namespace velmora
