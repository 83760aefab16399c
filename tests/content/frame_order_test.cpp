// The frame the binary runs, pinned: every module of both tables installed, the steps and the
// named phase handlers in order. The game fixtures install subsets of the same tables, so
// their frames are this one with some handlers left out, never reordered.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../frontend/frontend_fixture.h"
#include "../support/game_fixture.h"
#include "game_modules.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"

using namespace velmora;

namespace {

const char* const kBinaryFrame = R"(1. input
   main-thread posts
   input events
   [AfterInput]
     adsdk: answers, then full-screen ad input
2. start
   start hooks
3. physics (once per 0.02 s physics step of scaled time)
   physics-step hooks
   [PhysicsStep]
     physics: step the world, then deliver contacts
4. frame
   frame hooks
   timed routines
   scheduled calls
   [Tweens]
     tween: tweens
   [Animation]
     nav: agents
     anim: animators
     audio: sources and voices
     render: particles
5. after frame
   after-frame hooks
   [AfterLateUpdate]
     anim: inverse kinematics
6. UI
   [UI]
     ui: pointer events to widgets
   event-pass hooks
7. end of frame
   deferred destroys
   scene load
   [EndOfFrame]
     audio: publish changed sources
)";

std::string binaryFrame() {
    TypeRegistry registry;
    registerModules(registry, platformModules());
    registerModules(registry, gameModules());
    Engine engine(registry);
    installModules(engine, platformModules());
    installModules(engine, gameModules());
    return engine.describeFrame();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The lines of `whole` that `part` lacks; empty when `part` has a line `whole` lacks or puts
// one out of order.
std::vector<std::string> leftOut(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::vector<std::string> missing;
    size_t i = 0;
    for (const std::string& line : whole) {
        if (i < part.size() && part[i] == line) ++i;
        else missing.push_back(line);
    }
    if (i != part.size()) return {"(not the binary's frame with lines left out)"};
    return missing;
}

TEST(FrameOrder, TheBinaryRunsThisFrame) { EXPECT_EQ(binaryFrame(), kBinaryFrame); }

struct GameFrame : test::GameTest {
    using GameTest::engine;
    void TestBody() override {}
};
struct FrontendFrame : test::FrontendTest {
    using FrontendTest::engine;
    void TestBody() override {}
};

TEST(FrameOrder, FixturesRunTheBinarysFrameWithSomeHandlersLeftOut) {
    const std::vector<std::string> binary = lines(binaryFrame());
    GameFrame game;
    FrontendFrame frontend;
    EXPECT_EQ(leftOut(lines(game.engine.describeFrame()), binary), (std::vector<std::string>{"     nav: agents"}));
    EXPECT_EQ(leftOut(lines(frontend.engine.describeFrame()), binary),
              (std::vector<std::string>{"     physics: step the world, then deliver contacts", "     nav: agents"}));
}

}  // namespace
