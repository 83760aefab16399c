// The type registry owns what it registers: two registries do not share names (components,
// records and enum names alike), and a type one registry has not registered is refused with one
// clear line, never taken from another registry; a component added in code without
// registration runs its hooks and stays out of the registry, so a later registration under its
// real name takes effect.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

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

enum class Speed { Slow, Fast };

struct Panel : Component {
    Ref<Dial> dial;
    std::vector<Knob> knobs;
    Speed speed = Speed::Slow;
    static void describe(TypeBuilder<Panel>& t) {
        t.field("dial", &Panel::dial).field("knobs", &Panel::knobs).field("speed", &Panel::speed);
    }
};

// An engine whose registry knows Panel and whatever `extra` adds (records, enums).
struct PanelEngine {
    explicit PanelEngine(const std::function<void(TypeRegistry&)>& extra)
        : engine((registry.addComponent<Panel>("Panel"), extra(registry), registry)) {}
    // Builds one object holding a Panel with `fields`; throws SceneError when refused.
    std::vector<std::unique_ptr<SceneObject>> build(const Json& fields) {
        SceneLoader loader(engine);
        return loader.buildScene("test.json", Json{{"objects", {{{"name", "P"}, {"components", {{{"type", "Panel"}, {"fields", fields}}}}}}}});
    }
    Json written(const SceneObject& o) {
        const Component* c = o.getComponent<Panel>();
        return detail::writeFields(c->type(), c->type().self(const_cast<Component*>(c)), registry);
    }
    TypeRegistry registry;
    Engine engine;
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

TEST(TypeRegistry, RecordsAndEnumsReadAndWriteAsTheirOwnRegistryNamesThem) {
    auto first = std::make_unique<PanelEngine>([](TypeRegistry& r) {
        r.addRecord<Knob>("Knob");
        r.addEnum<Speed>("Speed", {{"Slow", Speed::Slow}, {"Fast", Speed::Fast}});
    });
    PanelEngine second([](TypeRegistry& r) {
        r.addRecord<Knob>("Handle");
        r.addEnum<Speed>("Pace", {{"Lazy", Speed::Slow}, {"Quick", Speed::Fast}});
    });

    auto a = first->build({{"knobs", {{{"angle", 30}}}}, {"speed", "Fast"}});
    EXPECT_EQ(a[0]->getComponent<Panel>()->speed, Speed::Fast);
    EXPECT_EQ(first->written(*a[0])["speed"], "Fast");
    EXPECT_EQ(first->written(*a[0])["knobs"], Json::parse(R"([{"angle": 30.0}])"));
    EXPECT_EQ(first->registry.describe(*first->registry.find("Panel"))["fields"][2]["type"], "Speed");
    // One registry's names mean nothing to the other.
    EXPECT_THROW(first->build({{"speed", "Quick"}}), SceneError);
    a.clear();
    first.reset();  // the second registry's descriptions outlive the first engine and registry

    auto b = second.build({{"knobs", {{{"angle", 45}}}}, {"speed", "Quick"}});
    EXPECT_EQ(b[0]->getComponent<Panel>()->speed, Speed::Fast);
    EXPECT_EQ(second.written(*b[0])["speed"], "Quick");
    EXPECT_EQ(second.written(*b[0])["knobs"], Json::parse(R"([{"angle": 45.0}])"));
    const Json d = second.registry.describe(*second.registry.find("Panel"));
    EXPECT_EQ(d["fields"][1]["type"], "list of Handle");
    EXPECT_EQ(d["fields"][2]["type"], "Pace");
}

TEST(TypeRegistry, ARecordOrEnumThisRegistryDidNotRegisterIsRefusedWithOneLine) {
    // Another registry in the process knows both types; this one must not borrow them.
    PanelEngine other([](TypeRegistry& r) {
        r.addRecord<Knob>("Knob");
        r.addEnum<Speed>("Speed", {{"Slow", Speed::Slow}, {"Fast", Speed::Fast}});
    });
    PanelEngine bare([](TypeRegistry&) {});
    struct Case {
        Json fields;
        std::string error;
    } cases[] = {
        {{{"knobs", {{{"angle", 30}}}}}, "test.json: /objects/0/components/0/fields/knobs/0: record type (anonymous namespace)::Knob is not registered"},
        {{{"speed", "Fast"}}, "test.json: /objects/0/components/0/fields/speed: enum type (anonymous namespace)::Speed is not registered"},
        {{{"speed", 1}}, "test.json: /objects/0/components/0/fields/speed: enum type (anonymous namespace)::Speed is not registered"},
    };
    for (const Case& c : cases) {
        try {
            bare.build(c.fields);
            ADD_FAILURE() << c.fields.dump() << " was read";
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_EQ(bare.registry.unregisteredFieldTypes(),
              (std::vector<std::string>{"Panel.knobs: record type (anonymous namespace)::Knob is not registered",
                                        "Panel.speed: enum type (anonymous namespace)::Speed is not registered"}));
    EXPECT_TRUE(other.registry.unregisteredFieldTypes().empty());
    EXPECT_EQ(bare.registry.find<Knob>(), nullptr);
    EXPECT_EQ(bare.registry.enumeration(std::type_index(typeid(Speed))), nullptr);
    const Json d = bare.registry.describe(*bare.registry.find("Panel"));
    EXPECT_EQ(d["fields"][1]["type"], "list of record");
    EXPECT_EQ(d["fields"][2]["type"], "enum");
    EXPECT_TRUE(bare.registry.enums().empty());

    // Values set in code still write: an enum as its number, a record with no fields to show.
    auto built = bare.build(Json::object());
    Panel* panel = built[0]->getComponent<Panel>();
    panel->speed = Speed::Fast;
    panel->knobs.push_back({12});
    EXPECT_EQ(bare.written(*built[0])["speed"], 1);
    EXPECT_EQ(bare.written(*built[0])["knobs"], Json::parse("[{}]"));
    EXPECT_EQ(other.written(*built[0])["speed"], "Fast");  // the same value, as the other registry names it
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
