// Fuzz target: the bytes are a scene file, loaded as a start-up scene is (file read, JSON
// checks, building, references) into an engine whose types have fields of every kind. A file
// may be refused; it may never crash, hang or exhaust memory. Templates under prefabs/ in the
// asset folder (written once) let inputs instantiate and override them. The file as the scene
// manager keeps it (hidden instances as text) must also read exactly as the whole file parses,
// or be refused with the same message; a difference aborts.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/scene_document.h"
#include "platform/core/scene_loader.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

enum class Mood { Calm, Busy };

struct Step {
    float seconds = 0;
    Ref<SceneObject> where;
    static void describe(TypeBuilder<Step>& t) { t.field("seconds", &Step::seconds).field("where", &Step::where); }
};

struct Probe : Component {
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    Vec2 size{0};
    Vec3 offset{0};
    Vec4 box{0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    AssetRef<Prefab> spawn;
    std::vector<int> numbers;
    std::vector<Step> steps;
    EventList onFire;
    static void describe(TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("on", &Probe::on)
            .field("label", &Probe::label)
            .field("size", &Probe::size)
            .field("offset", &Probe::offset)
            .field("box", &Probe::box)
            .field("turn", &Probe::turn)
            .field("tint", &Probe::tint)
            .field("mood", &Probe::mood)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("spawn", &Probe::spawn)
            .field("numbers", &Probe::numbers)
            .field("steps", &Probe::steps)
            .field("onFire", &Probe::onFire)
            .op("Bump", &Probe::Bump)
            .op("Add", &Probe::Add)
            .op("Say", &Probe::Say);
    }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Say(const std::string& s) { label = s; }
};

struct Fixture {
    fs::path root;
    TypeRegistry registry;
    std::unique_ptr<Engine> engine;

    Fixture() {
        root = fs::temp_directory_path() / ("velmora-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        write("scenes/build.json", R"({"scenes": ["Fuzz"]})");
        write("prefabs/Box.json", R"({"root": {"name": "Box", "components": [{"type": "Probe", "fields": {"target": "~/Lid"}}],
                                             "children": [{"name": "Lid", "components": [{"type": "Probe"}]}]}})");
        write("prefabs/Shelf.json", R"({"root": {"children": [{"template": "prefabs/Box.json"}, {"template": "prefabs/Box.json"}]}})");
        write("prefabs/Self.json", R"({"root": {"template": "prefabs/Self.json"}})");
        registry.addComponent<Probe>("Probe");
        registry.addRecord<Step>("Step");
        registry.addEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Busy", Mood::Busy}});
        engine = std::make_unique<Engine>(registry, EngineSettings{.assetRoot = root.string(), .headless = true});
        std::string error;
        if (!engine->scenes().loadBuildList(error)) std::abort();
    }
    ~Fixture() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void write(const std::string& rel, const std::string& text) const {
        std::ofstream(root / rel, std::ios::binary) << text;
    }
};

// The document with each instance kept as text put back.
Json expanded(const SceneDocument& doc, const Json& node, const std::string& pointer) {
    if (auto full = doc.fullDescription(pointer)) return *full;
    Json out = node;
    if (node.is_object())
        for (auto& [key, value] : node.items()) out[key] = expanded(doc, value, pointer + "/" + jsonPointerText({key}).substr(1));
    else if (node.is_array())
        for (size_t i = 0; i < node.size(); ++i) out[i] = expanded(doc, node[i], pointer + "/" + std::to_string(i));
    return out;
}

void checkKeptFormReadsAsTheWholeFile(const std::string& text) {
    std::string whole, kept;
    Json wholeJson, keptJson;
    try {
        wholeJson = AssetStore::parseJson("scenes/Fuzz.json", text);
    } catch (const SceneError& e) {
        whole = e.what();
    }
    try {
        const auto doc = SceneDocument::parse("scenes/Fuzz.json", text);
        keptJson = expanded(*doc, doc->json(), "");
    } catch (const SceneError& e) {
        kept = e.what();
    }
    if (whole != kept || (whole.empty() && wholeJson != keptJson)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkKeptFormReadsAsTheWholeFile(text);
    fixture.write("scenes/Fuzz.json", text);
    try {
        fixture.engine->scenes().loadNow("Fuzz");
        fixture.engine->frame(1.0 / 60.0);
    } catch (const SceneError&) {
        // Refused: the expected answer to most inputs.
    }
    return 0;
}
