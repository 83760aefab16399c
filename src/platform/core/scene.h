// A loaded scene: its name, its index in the build list and its root objects. The world holds
// the active scene and one scene of objects kept across loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velmora {

class SceneObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    bool keptAcrossLoads = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace velmora
