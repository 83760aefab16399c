// The automation interface's selectors seen from the page, for tests that drive the web build
// with real touches: where a control is on the canvas, what a value reads, the scene and clock.
// Each call answers one JSON text ({"error": ...} when the selector matches nothing).
#include <emscripten.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/host/selector_env.h"
#include "platform/host/selector.h"
#include "platform/host/web_backend.h"

namespace velmora {

namespace {

std::string answer;  // the last answer, kept until the next call (the page copies it at once)

const char* reply(const Json& j) {
    answer = j.dump();
    return answer.c_str();
}

std::optional<Selection> resolveText(Engine& engine, const char* text, std::string& error) {
    auto sel = parseSelector(text ? text : "", error);
    if (!sel) return std::nullopt;
    return resolveSelector(*sel, engine.world(), platformSelectorEnv(engine), error);
}

}  // namespace

}  // namespace velmora

extern "C" {

// {"x", "y"}: the selector's screen point in drawable pixels, origin bottom-left, with the
// drawable's "width" and "height" to map it onto the canvas.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_point(const char* selector) {
    using namespace velmora;
    Engine* engine = webEngine();
    if (!engine) return reply({{"error", "the game is not running"}});
    std::string error;
    auto selection = resolveText(*engine, selector, error);
    SceneObject* object = selection ? selection->asObject() : nullptr;
    if (selection && !object) error = std::string(selector) + " names no object";
    if (!object) return reply({{"error", error}});
    auto point = selectionScreenPoint(*object, engine->world(), platformSelectorEnv(*engine), error);
    if (!point) return reply({{"error", error}});
    return reply({{"x", point->x}, {"y", point->y}, {"width", engine->screenWidth()}, {"height", engine->screenHeight()}});
}

// {"value"}: the selection as a script's expect reads it; {"active"} too for an object.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_value(const char* selector) {
    using namespace velmora;
    Engine* engine = webEngine();
    if (!engine) return reply({{"error", "the game is not running"}});
    std::string error;
    auto selection = resolveText(*engine, selector, error);
    if (!selection) return reply({{"error", error}});
    Json out{{"value", selection->value()}};
    if (!selection->component && !selection->type && selection->object)
        out["active"] = selection->object->activeInHierarchy();
    return reply(out);
}

// {"scene", "time", "timeScale", "paused"}: the active scene, unscaled seconds since start.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_state() {
    using namespace velmora;
    Engine* engine = webEngine();
    if (!engine) return reply({{"error", "the game is not running"}});
    return reply({{"scene", engine->scenes().activeName()},
                  {"time", engine->time().unscaledTime()},
                  {"timeScale", engine->time().timeScale()},
                  {"paused", engine->app().paused()}});
}

// {"value"}: a preferences key's value, null when missing.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_pref(const char* key) {
    using namespace velmora;
    Engine* engine = webEngine();
    if (!engine) return reply({{"error", "the game is not running"}});
    for (const PrefEntry& e : engine->prefs().listAll())
        if (e.key == key) return reply({{"value", e.kind == PrefKind::Int ? Json(e.intValue) : Json(e.floatValue)}});
    return reply({{"value", nullptr}});
}

}
