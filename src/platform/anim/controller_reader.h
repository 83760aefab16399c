// Reads an animator controller file (docs/animator.md) into an AnimatorController. The whole
// file is checked as it is read; any fault refuses it with the file, the JSON pointer of the
// faulty value and what was expected.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/animator_controller.h"
#include "platform/core/asset_store.h"

namespace velmora {

// The loader behind engine.assets().load<AnimatorController>(path): null with `error` set
// ("file: /pointer: reason") when the file cannot be read or is refused.
std::shared_ptr<AnimatorController> loadAnimatorController(const std::string& path, AssetStore& store,
                                                           const TypeRegistry& registry, std::string& error);

// Builds a controller from an already parsed document; throws SceneError. `file` names it in errors.
std::shared_ptr<AnimatorController> readAnimatorController(const std::string& file, const Json& doc, AssetStore& store,
                                                           const TypeRegistry& registry);

}  // namespace velmora
