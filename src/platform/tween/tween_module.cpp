// Registration and installation of the tween module.
#include "platform/tween/tween_module.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"

namespace velmora {

// Connects tweening to an engine: names its enums for the type registry and runs one TweenSystem
// in the Tweens phase of the frame. The module's install hook and tweens() both go through
// installTween, so the first call of tweens() also works without the module.
void registerTweenTypes(TypeRegistry& registry) {
    std::vector<std::pair<std::string, Ease>> eases;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack, Ease::InOutBack})
        eases.emplace_back(easeName(e), e);
    registry.addEnum<Ease>("Ease", std::move(eases));
    registry.addEnum<LoopMode>("TweenLoop", {{"Restart", LoopMode::Restart}, {"Yoyo", LoopMode::Yoyo}});
}

void installTween(Engine& engine) {
    // Makes repeated calls harmless: a second phase callback would be one more update per frame.
    if (engine.system<TweenSystem>()) return;
    TweenSystem& system = engine.addSystem(std::make_unique<TweenSystem>(engine));
    engine.onPhase(FramePhase::Tweens, "tween: tweens", [&system] { system.update(); });
}

TweenSystem& tweens(Engine& engine) {
    if (TweenSystem* s = engine.system<TweenSystem>()) return *s;
    installTween(engine);
    return *engine.system<TweenSystem>();
}

const Module modules::tween{
    .name = "tween",
    .registerTypes = registerTweenTypes,
    .install = [](Engine& engine, const ModuleSettings& settings) { installTween(engine); },
};

}  // namespace velmora
