// Whether an owner of callbacks is still there.
#include "platform/core/subscription.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace velmora {

// Objects and components are held by handle rather than pointer, and alive() resolves that handle
// anew on each call before it looks at destroy flags.
Owner::Owner(const Component* component) : kind_(Kind::Component) {
    if (component) handle_ = component->handle();
}

Owner::Owner(const SceneObject* object) : kind_(Kind::Object) {
    if (object) handle_ = object->handle();
}

namespace {

// Tests the object first and then its ancestors, so a child counts as queued once a parent is.
bool chainQueued(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->destroyQueued()) return true;
    return false;
}

}  // namespace

bool Owner::alive() const {
    switch (kind_) {
        case Kind::Permanent:
            return true;
        case Kind::Token:
            return !token_.expired();
        case Kind::Object: {
            const auto* o = static_cast<const SceneObject*>(handle_.resolve());
            return o && !chainQueued(o);
        }
        case Kind::Component: {
            const auto* c = static_cast<const Component*>(handle_.resolve());
            // A component can be queued while its object stays, so its own flag is tested too.
            return c && !c->destroyQueued() && !chainQueued(&c->object());
        }
    }
    return false;
}

}  // namespace velmora
