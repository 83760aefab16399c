// Material assets: how a surface is drawn (shader kind, main texture, colour, texture offset and
// scale, named colour and float properties). A material loaded from assets/materials/*.json is
// shared by everything that names it; MeshRenderer::instanceMaterial() gives one renderer a copy.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/core/value_type.h"
#include "platform/render/texture.h"

namespace velmora {

class AssetStore;

// Lit: Lambert from the main light plus ambient and a soft rim. Unlit: colour times texture.
// Sky: drawn behind everything, filling the screen.
enum class ShaderKind { Lit, Unlit, Sky };

class Material : public Asset {
public:
    ShaderKind shader = ShaderKind::Lit;
    AssetRef<Texture> mainTexture;  // none: white
    Color color;
    Vec2 textureOffset{0, 0};  // added to texture coordinates after scaling
    Vec2 textureScale{1, 1};
    // Blended and drawn after opaque surfaces, back to front. A colour alpha below 1 also blends.
    bool transparent = false;

    // Named properties ("_EmissionColor", "_Rotation", ...). "_Color" names the main colour.
    Color getColor(const std::string& name, const Color& fallback = {0, 0, 0, 0}) const;
    void setColor(const std::string& name, const Color& c);
    bool hasColor(const std::string& name) const;
    float getFloat(const std::string& name, float fallback = 0.0f) const;
    void setFloat(const std::string& name, float v);
    bool hasFloat(const std::string& name) const;
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }

    bool blends() const { return transparent || color.a < 0.999f; }
    // A copy with its own properties (the texture is still shared), named "<path> (instance)".
    std::shared_ptr<Material> clone() const;

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

// Builds a material from its JSON description, loading its texture through `store`. Throws
// SceneError (file, JSON pointer, reason) on any fault; unknown keys are faults too.
std::shared_ptr<Material> materialFromJson(const Json& j, const std::string& file, AssetStore& store);
// Adds the material loader (JSON files) to the store and puts "builtin:default" (white, lit) and
// "builtin:unlit" in it.
void registerMaterialAssets(AssetStore& store);

}  // namespace velmora
