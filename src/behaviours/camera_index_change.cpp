// The camera switcher.
#include "behaviours/camera_index_change.h"

#include "platform/core/camera.h"
#include "platform/core/engine.h"

namespace velmora {

// Switches cameras by activating and deactivating their whole scene objects, with one index
// marking the current one. Both onStart and changeCamera go through show, which ignores an index
// out of range or an empty reference, and then logShown, which does not check its index.
void CameraIndexChange::describe(TypeBuilder<CameraIndexChange>& t) {
    t.field("cameras", &CameraIndexChange::cameras)
        .field("currentCameraIndex", &CameraIndexChange::currentCameraIndex)
        .op("changeCamera", &CameraIndexChange::changeCamera);
}

void CameraIndexChange::show(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(cameras.size())) return;
    if (Camera* c = cameras[index].get()) c->object().setActive(shown);
}

// The index must be within the list, so callers rule out an empty list first. An empty reference
// is logged as "null".
void CameraIndexChange::logShown(int index) {
    const Camera* c = cameras[index].get();
    engine().log().info("Camera with name: " + (c ? c->object().name() : std::string("null")) + ", is now enabled");
}

void CameraIndexChange::onStart() {
    // Start always begins at camera 0, whatever index the field held.
    currentCameraIndex = 0;
    for (int i = 1; i < static_cast<int>(cameras.size()); ++i) show(i, false);
    if (!cameras.empty()) {
        show(0, true);
        logShown(0);
    }
}

void CameraIndexChange::onUpdate() {
    if (engine().input().keyWentDown("C")) changeCamera();
}

void CameraIndexChange::changeCamera() {
    currentCameraIndex += 1;
    engine().log().info("C button has been pressed. Switching to the next camera");
    // An empty list has nothing to hide or show (and no camera 0 to fall back to).
    if (cameras.empty()) {
        currentCameraIndex = 0;
        return;
    }
    // Hiding comes before the wrap, while index - 1 is still the old camera. With three cameras, 2
    // becomes 3, camera 2 is hidden, the index wraps to 0 and camera 0 is shown.
    show(currentCameraIndex - 1, false);
    if (currentCameraIndex >= static_cast<int>(cameras.size())) currentCameraIndex = 0;
    show(currentCameraIndex, true);
    logShown(currentCameraIndex);
}

}  // namespace velmora
