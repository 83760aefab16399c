// Shared set-up of the render tests: an engine with the render module installed, reading
// assets from tests/render/fixtures (tests run from the repository root).
#pragma once

#include <memory>

#include "platform/render/render_module.h"

namespace velmora::test {

struct RenderFixture {
    TypeRegistry registry;
    std::unique_ptr<Engine> engine;

    explicit RenderFixture(uint64_t seed = 1, int width = 720, int height = 1280) {
        registerRenderTypes(registry);
        engine = std::make_unique<Engine>(registry, EngineSettings{.assetRoot = "tests/render/fixtures", .seed = seed,
                                                                   .screenWidth = width, .screenHeight = height});
        installRender(*engine);
    }
    Engine& e() { return *engine; }
    RenderWorld& world() { return *engine->system<RenderWorld>(); }
};

}  // namespace velmora::test
