// A scene file as kept for building its scene: parsed, except that each hidden template instance
// (an object with "template", "name" and "active": false) is parsed down to its own properties
// and keeps the rest of its description as text until it is built. A scene's hidden levels are
// most of its file, so this spares parsing what a run may never show.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value_type.h"

namespace velmora {

class AssetStore;

class SceneDocument {
public:
    // Reads and parses `relativePath` under the store's root; throws SceneError like
    // AssetStore::readJson, with the same messages for the same faults. `earlier`, a document
    // read before, is given back when the file still holds the same text.
    static std::shared_ptr<const SceneDocument> read(const AssetStore& assets, const std::string& relativePath,
                                                     std::shared_ptr<const SceneDocument> earlier = nullptr);
    // The same from the file's text (tests and tools).
    static std::shared_ptr<const SceneDocument> parse(const std::string& relativePath, std::string text);

    // The file, hidden template instances reduced: their "overrides", "children" and
    // "components" are null here.
    const Json& json() const { return json_; }
    // The whole description of the reduced instance at `pointer` ("/objects/9/children/4"), or
    // null when the object there is not reduced. Its text was checked when the file was read.
    std::unique_ptr<Json> fullDescription(const std::string& pointer) const;
    bool isReduced(const std::string& pointer) const { return reduced_.count(pointer) != 0; }
    size_t reducedCount() const { return reduced_.size(); }

private:
    std::string text_;  // the file as read
    Json json_;
    // Where in text_ each reduced instance is described, by its JSON pointer.
    std::map<std::string, std::string_view, std::less<>> reduced_;
};

}  // namespace velmora
