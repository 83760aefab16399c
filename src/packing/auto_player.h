// The game playing itself (--autoplay N): plays N levels of the gameplay scene through the same
// operations the controls call (objective, lid presses, tape holds judged by their run length,
// gifts carried onto their spots, puzzle pieces tapped), then quits. For demonstrations and soak
// runs; it plays as a careful player would, so every level ends at its completion panel.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Engine;

class AutoPlayer : public Component {
public:
    int rounds = 1;        // levels to play; -1 for ever
    int completed = 0;     // levels played to their completion panel

    static void describe(TypeBuilder<AutoPlayer>& t);
    void onStart() override;

private:
    Routine playAll();
    Routine playLevel();
    Routine closeFlaps(int count);
    Routine tape();
    Routine placeGifts();
    Routine solvePuzzle();
};

// The host's autoplay hook: keeps an AutoPlayer across scene loads and starts the gameplay
// scene if another one is showing.
void startAutoplay(Engine& engine, int rounds);

}  // namespace velmora
