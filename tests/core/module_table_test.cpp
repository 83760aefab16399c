// Module tables: a subset by name is installed in the table's order, whatever order the names
// come in; a name the table lacks is refused; phase handlers run in install order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/module.h"

using namespace velmora;

namespace {

// The numbered templates stamp out register and install hooks that write to one shared log, and
// the tests compare that log with the sequence they expect. Registering comes first, because the
// engine is built from the registry that the register hooks fill. The log is a function-local
// static that outlives each test, so a test has to clear it before relying on what it holds.
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

template <int N>
void installNumbered(Engine& e, const ModuleSettings& s) {
    calls().push_back("install " + std::to_string(N) + (s.offline ? " offline" : ""));
    // The handler captures nothing, since N is a template argument and the log is static, so it
    // can run long after the installer has returned.
    e.onPhase(FramePhase::Animation, "m" + std::to_string(N), [] { calls().push_back("frame " + std::to_string(N)); });
}
template <int N>
void registerNumbered(TypeRegistry&) {
    calls().push_back("register " + std::to_string(N));
}

const Module kFirst{.name = "first", .registerTypes = registerNumbered<1>, .install = installNumbered<1>};
const Module kSecond{.name = "second", .install = installNumbered<2>};
const Module kThird{.name = "third", .registerTypes = registerNumbered<3>, .install = installNumbered<3>};
const Module* const kTable[] = {&kFirst, &kSecond, &kThird};

TEST(ModuleTable, SubsetsFollowTheTableOrderAndTheirHandlersToo) {
    calls().clear();
    TypeRegistry registry;
    registerModules(registry, kTable, {"third", "first"});
    Engine engine(registry);
    ModuleSettings settings;
    settings.offline = true;
    installModules(engine, kTable, settings, {"third", "second", "first"});
    engine.frame(0.02);
    EXPECT_EQ(calls(), (std::vector<std::string>{"register 1", "register 3", "install 1 offline", "install 2 offline",
                                                 "install 3 offline", "frame 1", "frame 2", "frame 3"}));
    EXPECT_NE(engine.describeFrame().find("[Animation]\n     m1\n     m2\n     m3\n"), std::string::npos) << engine.describeFrame();
}

TEST(ModuleTable, AnUnknownNameIsRefused) {
    TypeRegistry registry;
    EXPECT_THROW(registerModules(registry, kTable, {"first", "fourth"}), std::invalid_argument);
    Engine engine(registry);
    // Cleared after the refused registration, so the empty log below speaks for installModules
    // alone.
    calls().clear();
    // Names match by exact case: the table has "second", not "Second".
    EXPECT_THROW(installModules(engine, kTable, {}, {"Second"}), std::invalid_argument);
    EXPECT_TRUE(calls().empty());  // refused before anything is installed
}

}  // namespace
