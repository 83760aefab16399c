// Link settings.
#include "frontend/frontend_links.h"

#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace velmora {

namespace {

// Builds the front end's links by starting from the defaults in a FrontendLinks value and
// overwriting single fields from the settings file. load() returns early when the document can't
// be used; otherwise readAddress takes each key through this check, which is case-sensitive about
// the scheme. The store page address is put together only when asked for.
bool isWebAddress(const std::string& s) {
    return isOpenableUrl(s) && (s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0);
}

// Takes `key` of `doc` into `out` when it is a web address; reports anything else.
void readAddress(Engine& e, const Json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // The type is tested before get, which throws on a JSON value that is not a string. On failure
    // out is left alone, so the log line names the default still in use.
    if (it->is_string() && isWebAddress(it->get<std::string>())) {
        out = it->get<std::string>();
        return;
    }
    e.log().error(std::string(kLinksFile) + ": /" + key + ": expected an http or https address; using " + out);
}

}  // namespace

// Strips every trailing slash, so a configured host ending in two slashes still gives a single one
// before the path.
std::string FrontendLinks::storePageUrl() const {
    std::string host = storeHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/store/apps/details?id=" + kApplicationId;
}

FrontendLinks FrontendLinks::load(Engine& e) {
    FrontendLinks links;
    Json doc;
    try {
        doc = e.assets().readJson(kLinksFile);
    } catch (const SceneError& err) {
        e.log().warning(std::string(err.what()) + "; using the built-in links");
        return links;
    }
    if (!doc.is_object()) {
        e.log().error(std::string(kLinksFile) + ": /: expected an object; using the built-in links");
        return links;
    }
    // Unknown keys are only logged, so a misspelt setting shows up there while the valid ones
    // still apply.
    for (auto& [key, value] : doc.items())
        if (key != "privacyPolicyUrl" && key != "storeHost")
            e.log().warning(std::string(kLinksFile) + ": /" + key + ": unknown setting, ignored");
    // Each key is read on its own, so a bad value in one does not discard the other.
    readAddress(e, doc, "privacyPolicyUrl", links.privacyPolicyUrl);
    readAddress(e, doc, "storeHost", links.storeHost);
    return links;
}

}  // namespace velmora
