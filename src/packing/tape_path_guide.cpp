// Laying out the tape's path guide.
#include "packing/tape_path_guide.h"

#include <vector>

#include "packing/tape_controller.h"
#include "packing/tape_roller.h"
#include "platform/core/engine.h"

namespace velmora {

// Builds a line of flat boxes along the roll's route, once, when the object starts. onStart turns
// the roll's pose and the stage's active corner markers into a list of points, then places one box
// between each two neighbours. The roll must still be in its starting pose at that moment, and the
// markers must be child objects in the order the roll meets them.
void TapePathGuide::describe(TypeBuilder<TapePathGuide>& t) {
    t.field("Segment", &TapePathGuide::Segment)
        .field("seamLength", &TapePathGuide::seamLength)
        .field("cornerOffset", &TapePathGuide::cornerOffset)
        .field("width", &TapePathGuide::width)
        .field("depth", &TapePathGuide::depth);
}

void TapePathGuide::onStart() {
    SceneObject* stage = object().parent();
    const TapeController* tape = stage ? stage->getComponent<TapeController>() : nullptr;
    SceneObject* segment = Segment.get();
    if (!tape || !tape->TapeRoll || !segment) return;

    // The path in the stage's frame: the roll advances along its own -z.
    const Transform& roll = tape->TapeRoll->transform();
    // Local positions are compared directly with the markers', so the roll has to be a direct
    // child of the stage too.
    std::vector<Vec3> points{roll.localPosition()};
    Vec3 heading = roll.localRotation() * Vec3(0, 0, -1);
    float travelled = 0;
    for (size_t i = 0; i < stage->childCount(); ++i) {
        const SceneObject& marker = *stage->child(i);
        const auto* turn = marker.getComponent<GetTransition>();
        if (!turn || !marker.activeSelf() || !marker.compareTag("Angle")) continue;
        const Vec3 from = points.back();
        // Projecting on the heading drops any sideways offset of the marker. A marker 0.46 ahead
        // with an offset of 0.06 puts the corner at 0.40.
        const float run = glm::dot(marker.transform().localPosition() - from, heading) - cornerOffset;
        points.push_back(from + heading * run);
        travelled += run;
        // Transition is the full local rotation after the turn, so it replaces the heading and is
        // not added to it.
        heading = quatFromEulerDegrees(turn->Transition) * Vec3(0, 0, -1);
    }
    // The last part takes what is left of the seam: 1.2 less 0.4 travelled gives 0.8. The clamp
    // stops it from running backwards.
    points.push_back(points.back() + heading * std::max(0.0f, seamLength - travelled));

    // One flat box per straight part, a little longer than the part so that corners join.
    const Vec3 down(0, depth, 0);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 along = points[i + 1] - points[i];
        const float length = glm::length(along);
        // Avoids dividing by a length near zero when the direction is normalised below.
        if (length < 1e-4f) continue;
        SceneObject* part = i == 0 ? segment : engine().instantiate(*segment, {}, Quat(1, 0, 0, 0), &object());
        if (!part) continue;
        Transform& t = part->transform();
        t.setLocalPosition((points[i] + points[i + 1]) * 0.5f - down);
        t.setLocalRotation(glm::quatLookAtLH(along / length, Vec3(0, 1, 0)));
        t.setLocalScale({width, 0.002f, length + width});
    }
}

}  // namespace velmora
