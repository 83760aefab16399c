// The type registry owns what it registers: two registries do not share names, and a component
// added in code without registration gets one error line, runs its hooks, and stays out of the
// registry, so a later registration under its real name takes effect.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

using namespace velmora;

namespace {

struct Dial : Component {
    int turns = 0;
    static void describe(TypeBuilder<Dial>& t) { t.field("turns", &Dial::turns); }
    void onUpdate() override { ++turns; }
};

struct Knob {
    float angle = 0;
    static void describe(TypeBuilder<Knob>& t) { t.field("angle", &Knob::angle); }
};

struct Panel : Component {
    Ref<Dial> dial;
    std::vector<Knob> knobs;
    static void describe(TypeBuilder<Panel>& t) { t.field("dial", &Panel::dial).field("knobs", &Panel::knobs); }
};

size_t errorsMentioning(const Log& log, const std::string& text) {
    size_t n = 0;
    for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error && l.message.find(text) != std::string::npos;
    return n;
}

TEST(TypeRegistry, EachRegistryKeepsItsOwnNames) {
    auto first = std::make_unique<TypeRegistry>();
    first->addComponent<Dial>("Dial");
    TypeRegistry second;
    second.addComponent<Dial>("Gauge");
    EXPECT_EQ(first->find<Dial>()->name, "Dial");
    EXPECT_EQ(second.find<Dial>()->name, "Gauge");
    EXPECT_EQ(second.find("Dial"), nullptr);
    first.reset();  // the second registry's description outlives the first registry
    EXPECT_EQ(second.find("Gauge")->fields.size(), 1u);
    TypeRegistry third;
    EXPECT_EQ(third.find<Dial>(), nullptr);
}

TEST(TypeRegistry, DescribeNamesReferencesAndRecordsAsThisRegistryRegisteredThem) {
    TypeRegistry registry;
    registry.addComponent<Dial>("Dial");
    registry.addRecord<Knob>("Knob");
    registry.addComponent<Panel>("Panel");
    const Json d = registry.describe(*registry.find("Panel"));
    EXPECT_EQ(d["fields"][0]["type"], "Dial");
    EXPECT_EQ(d["fields"][1]["type"], "list of Knob");
}

TEST(TypeRegistry, AnUnregisteredComponentGetsOneErrorLineAndIsNeverRegisteredOnTheSide) {
    TypeRegistry registry;
    Engine engine(registry);
    SceneObject& a = engine.world().createObject("A");
    Dial* first = a.addComponent<Dial>();
    Dial* second = engine.world().createObject("B").addComponent<Dial>();
    EXPECT_EQ(errorsMentioning(engine.log(), "is not registered"), 1u);
    EXPECT_EQ(registry.find<Dial>(), nullptr);
    EXPECT_EQ(registry.find(first->type().name), nullptr);  // not under its C++ name either
    engine.frame(0.02);
    EXPECT_EQ(first->turns, 1);  // its hooks run
    EXPECT_EQ(second->turns, 1);

    registry.addComponent<Dial>("Dial");  // the real registration still takes effect
    Dial* third = engine.world().createObject("C").addComponent<Dial>();
    EXPECT_EQ(third->type().name, "Dial");
    ASSERT_NE(registry.find("Dial"), nullptr);
    EXPECT_EQ(registry.find("Dial")->fields.size(), 1u);
    EXPECT_EQ(errorsMentioning(engine.log(), "is not registered"), 1u);
}

}  // namespace
