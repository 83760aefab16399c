// Draws a mesh with its materials (one per submesh, the last one repeating). Materials are
// shared assets: changing one changes everything drawn with it, unless this renderer took its
// own copy with instanceMaterial(). An animated colour goes to that copy.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/color_target.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace velmora {

class MeshRenderer : public Component, public ColorTarget {
public:
    AssetRef<Mesh> mesh;
    std::vector<AssetRef<Material>> materials;
    // Draws a soft contact shadow on the ground under the object.
    bool castShadow = false;

    static void describe(TypeBuilder<MeshRenderer>& t);

    // The first material as shared (null when there is none).
    Material* material() const { return materials.empty() ? nullptr : materials[0].get(); }
    // This renderer's own copy of its first material, made on the first call and kept after.
    Material& instanceMaterial();
    bool hasInstanceMaterial() const;
    // The mesh's bounds in world space (empty without a mesh).
    Bounds worldBounds() const;

    Color animatedColor() const override;
    void setAnimatedColor(const Color& c) override;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    int renderSlot_ = -1;
    std::shared_ptr<Material> instance_;
};

}  // namespace velmora
