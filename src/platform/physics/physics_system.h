// The physics world of one engine, on Bullet: the colliders and rigid bodies of active objects,
// the fixed step (objects moved by their transform carried along, trigger contacts buffered and
// delivered after the step) and ray casts by layer mask. physics(engine) gives the system;
// installPhysics (physics_module.h) creates it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class btCollisionObject;

namespace velmora {

class Engine;
class SceneObject;
class Collider;
class Rigidbody;
class CharacterController;
struct BulletWorld;

inline constexpr int kLayerCount = 32;
// Objects on this layer are never hit by ray casts.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
// Ray casts reach at most this far (world units).
inline constexpr float kMaxRayDistance = 100000.0f;

// Whether a ray cast reports trigger colliders (by default it does: a trigger spot can be tapped).
enum class TriggerHits { Hit, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{0};
    Vec3 normal{0};      // world surface normal at the point
    float distance = 0;  // from the ray's origin, world units
};

class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // One physics step of Time::kFixedStep seconds: colliders follow moved transforms, Bullet
    // steps, dynamic bodies write their poses back, then trigger contacts that began or ended
    // are delivered. Runs at FramePhase::PhysicsStep.
    void step();

    // The nearest collider hit within `maxDistance` along a ray whose direction need not be unit
    // length (a zero direction hits nothing). Objects on layers outside `layerMask` and on the
    // ignore-ray-cast layer are passed through; so are triggers with TriggerHits::Ignore. A ray
    // that starts inside a collider does not hit that collider.
    bool raycast(const Ray& ray, float maxDistance = kMaxRayDistance, uint32_t layerMask = kDefaultRaycastLayers,
                 RaycastHit* hit = nullptr, TriggerHits triggers = TriggerHits::Hit);
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kMaxRayDistance,
                 uint32_t layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
                 TriggerHits triggers = TriggerHits::Hit);
    // Every collider hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kMaxRayDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       TriggerHits triggers = TriggerHits::Hit);

    // World gravity in m/s² (default 0, -9.81, 0).
    void setGravity(const Vec3& g);
    Vec3 gravity() const;

    // Bullet objects in the world (colliders of their own and rigid bodies).
    size_t worldObjectCount() const;
    // Trigger contacts currently touching.
    size_t triggerContactCount() const { return pairs_.size(); }
    // Physics steps run so far.
    uint64_t stepCount() const { return steps_; }

    // Whether two Bullet objects may ever touch: not within one scene object, and not between an
    // object with a body and a collider below it that has no body of its own (it moves along).
    static bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    struct PairKey {
        Collider* a;  // the side with the lower handle index
        Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const;
    };
    struct Pair {
        Ref<Collider> a, b;  // a is key.a
        uint64_t seenStep = 0;
        // Which sides got onTriggerEnter: only they get onTriggerExit.
        bool enteredA = false, enteredB = false;
    };
    struct TriggerEvent {
        PairKey key;
        Ref<Collider> a, b;
        bool enter;
        bool enteredA, enteredB;  // for an exit: which sides had entered
    };

    // ---- membership (component hooks) ----------------------------------------------------
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c, bool runHooks);
    void bodyEnabled(Rigidbody& rb);
    void bodyDisabled(Rigidbody& rb, bool runHooks);
    // Tears down and rebuilds the Bullet objects of `o` from its colliders and body in the world.
    void rebuildObject(SceneObject& o);
    void removeStandalone(Collider& c);
    void buildStandalone(Collider& c);
    void removeBody(Rigidbody& rb);
    void buildBody(Rigidbody& rb, std::vector<Collider*> members);
    // Ends every trigger contact of `c` now; the other side gets onTriggerExit when asked.
    void endPairsOf(Collider& c, bool runHooks);

    template <class T>
    static void untrack(std::vector<T*>& list, T& item);

    // ---- the step --------------------------------------------------------------------------
    // Carries moved transforms into the world. Before a step, the bounds of objects that never
    // sleep are left to Bullet's own update; a query (`forQuery`) needs them at once.
    void syncMoved(bool forQuery);
    void syncStandalone(Collider& c, uint64_t key, bool forQuery);
    void syncBody(Rigidbody& rb, uint64_t key, bool forQuery);
    void writeBack();
    void collectTriggerContacts();
    void deliverTriggerEvents();
    void deliverTrigger(Ref<Collider> self, Ref<Collider> other, bool enter);
    void drainLateExits();

    // ---- character controller -------------------------------------------------------------
    uint32_t moveController(CharacterController& cc, const Vec3& motion);

    Engine& engine_;
    std::unique_ptr<BulletWorld> bullet_;
    std::vector<Collider*> followed_;  // colliders with their own world object
    std::vector<Rigidbody*> bodies_;
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    std::vector<TriggerEvent> events_;
    // Exits of contacts ended by a side leaving the world: delivered at once, or, when trigger
    // hooks are running, after them, so no component hears an exit before its enter.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> lateExits_;
    int deliveryDepth_ = 0;
    bool draining_ = false;
    uint64_t steps_ = 0;
};

// The physics system of `engine`; installPhysics must have run (throws std::logic_error if not).
PhysicsSystem& physics(Engine& engine);

}  // namespace velmora
