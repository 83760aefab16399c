// Fixture for the kit's tests: the game fixture with navigation and the kit's types, helpers
// that place tagged objects, and frames of a fixed step.
#pragma once

#include "../support/game_fixture.h"

namespace velmora::test {

class KitTest : public GameTest {
protected:
    KitTest()
        : GameTest({"core", "ui", "tween", "physics", "nav", "anim", "audio", "render", "adsdk"},
                   {"level", "ads", "packing", "frontend", "kit"}) {
        // Index 1 and 2 pace waves by a rule of their own; "Seek" keeps a scene's rates.
        engine.scenes().setBuildList({"MainMenu", "GamePlay", "Tutorial", "Seek"});
    }
    SceneObject& place(const std::string& name, const Vec3& at, const std::string& tag = "Untagged") {
        SceneObject& o = engine.world().createObject(name);
        o.transform().setPosition(at);
        o.setTag(tag);
        return o;
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    int logged(const std::string& level, const std::string& text) const {
        int n = 0;
        for (auto& e : events)
            n += e["ev"] == "log" && e["level"] == level && e["msg"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
};

}  // namespace velmora::test
