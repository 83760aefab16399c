// One taping stage: while the tape button is held the roll runs backwards along the seam and
// lays tape behind it; corners turn the roll and start the next strip; on release the roll lifts
// off and the run is judged by its length (Progress, 100 per second of advance).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;
class SequenceHandler;

struct Mask {
    Ref<SceneObject> TapeMaskObj;  // the tape strip of one straight segment of the seam
    static void describe(TypeBuilder<Mask>& t) { t.field("TapeMaskObj", &Mask::TapeMaskObj); }
};

// Verdict ranges of a run's Progress. A Progress of exactly 90 counts as too short, so every
// run gets a verdict and the stage never stalls.
enum class TapeVerdict { TooShort, Pass, TooLong };
TapeVerdict judgeTape(float progress);

class TapeController : public Component {
public:
    static TapeController* instance;

    Ref<SceneObject> TapeRoll;
    Ref<SceneObject> InputButton;
    int TapeNum = 0;
    float Progress = 0;
    bool IsGettingTurn = false;
    bool IsGettingTap = false;
    Ref<AudioSource> TapeStart;
    Ref<AudioSource> TapeLoop;
    Ref<AudioSource> TapeEnd;
    Ref<AudioSource> PassSound;
    Ref<AudioSource> FailSound;
    std::vector<Mask> TapeMasks;

    static void describe(TypeBuilder<TapeController>& t);
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    void OnTap(bool isTap);
    void OnLiftingTap();
    void UpdateMask();
    void Results();
    void ResultsForTutorial();

private:
    void detachStrip(int index);
    void hideFirstStrips();
    void passFirstTaping(SequenceHandler& sequence);
    void startOrbit();
    void play(const Ref<AudioSource>& s);
};

}  // namespace velmora
