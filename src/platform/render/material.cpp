// Material properties and the JSON material loader.
#include "platform/render/material.h"

#include "platform/core/asset_store.h"

namespace velmora {

// Stores a material's named properties and builds materials from JSON. The loader registered at
// the end reads a file through the store and passes it to materialFromJson, which checks each key,
// loads the texture through the same store and throws SceneError at the first fault; the loader
// turns that into an error string and a null result. Paths ending in " (instance)", the suffix
// clone() adds, are resolved to a copy of the material they were made from.
Color Material::getColor(const std::string& name, const Color& fallback) const {
    if (name == "_Color") return color;
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

void Material::setColor(const std::string& name, const Color& c) {
    // The main colour lives only in the `color` member, so colors_ never holds a "_Color" entry
    // and colors() does not list it.
    if (name == "_Color") color = c;
    else colors_[name] = c;
}

bool Material::hasColor(const std::string& name) const { return name == "_Color" || colors_.count(name) != 0; }

float Material::getFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::setFloat(const std::string& name, float v) { floats_[name] = v; }

bool Material::hasFloat(const std::string& name) const { return floats_.count(name) != 0; }

std::shared_ptr<Material> Material::clone() const {
    // The copy constructor duplicates both property maps, so later changes to the copy's colours
    // and floats leave this material alone.
    auto m = std::make_shared<Material>(*this);
    m->path = path + " (instance)";
    return m;
}

namespace {

// Being noreturn, it lets callers use a value straight after a failed check without an else
// branch.
[[noreturn]] void refuse(const std::string& file, const std::string& pointer, const std::string& reason) {
    throw SceneError(file, pointer, reason);
}

Color readColor(const Json& j, const std::string& file, const std::string& pointer) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) refuse(file, pointer, "expected [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so [0.2, 0.4, 0.6] reads as opaque. A wrong element is reported by its
    // index, such as "/color/1" for the second one.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) refuse(file, pointer + "/" + std::to_string(i), "expected a number");
        c[i] = j[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

Vec2 readVec2(const Json& j, const std::string& file, const std::string& pointer) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) refuse(file, pointer, "expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace

std::shared_ptr<Material> materialFromJson(const Json& j, const std::string& file, AssetStore& store) {
    // An empty JSON pointer refers to the whole document.
    if (!j.is_object()) refuse(file, "", "expected a material object {\"shader\", \"color\", ...}");
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        const std::string ptr = "/" + key;
        if (key == "shader") {
            // A value that is not a string becomes empty text, matches no kind and ends in the
            // same refusal as an unknown name.
            const std::string s = v.is_string() ? v.get<std::string>() : "";
            if (s == "lit") m->shader = ShaderKind::Lit;
            else if (s == "unlit") m->shader = ShaderKind::Unlit;
            else if (s == "sky") m->shader = ShaderKind::Sky;
            else refuse(file, ptr, "expected \"lit\", \"unlit\" or \"sky\"");
        } else if (key == "mainTexture") {
            // An explicit null means the same as leaving the key out: the material keeps no
            // texture.
            if (v.is_null()) continue;
            if (!v.is_string()) refuse(file, ptr, "expected a texture path or null");
            std::string error;
            auto t = store.load<Texture>(v.get<std::string>(), error);
            if (!t) refuse(file, ptr, "texture \"" + v.get<std::string>() + "\" cannot be loaded: " + error);
            m->mainTexture = AssetRef<Texture>(t);
        } else if (key == "color") {
            m->color = readColor(v, file, ptr);
        } else if (key == "textureOffset") {
            m->textureOffset = readVec2(v, file, ptr);
        } else if (key == "textureScale") {
            m->textureScale = readVec2(v, file, ptr);
        } else if (key == "transparent") {
            if (!v.is_boolean()) refuse(file, ptr, "expected true or false");
            m->transparent = v.get<bool>();
        } else if (key == "colors") {
            if (!v.is_object()) refuse(file, ptr, "expected an object of named colours");
            // Going through setColor means a "_Color" entry here sets the main colour, just as the
            // top-level "color" key does; if both are present, the one visited later wins.
            for (auto c = v.begin(); c != v.end(); ++c) m->setColor(c.key(), readColor(c.value(), file, ptr + "/" + c.key()));
        } else if (key == "floats") {
            if (!v.is_object()) refuse(file, ptr, "expected an object of named numbers");
            for (auto f = v.begin(); f != v.end(); ++f) {
                if (!f.value().is_number()) refuse(file, ptr + "/" + f.key(), "expected a number");
                m->setFloat(f.key(), f.value().get<float>());
            }
        } else {
            refuse(file, ptr, "unknown material key (expected shader, mainTexture, color, textureOffset, textureScale, "
                              "transparent, colors, floats)");
        }
    }
    return m;
}

void registerMaterialAssets(AssetStore& store) {
    store.addLoader<Material>([](const std::string& path, AssetStore& s, std::string& error) -> std::shared_ptr<Material> {
        // A copy of an object whose renderer had its own material names it "<file> (instance)":
        // the copy gets one copy of the file's material, shared by all such copies.
        static const std::string kInstance = " (instance)";
        if (path == "(instance)") return std::make_shared<Material>();
        // The strict size comparison ensures some name is left once the suffix is cut: "a.json
        // (instance)" loads "a.json". A doubled suffix, from cloning a clone, loses one suffix per
        // load.
        if (path.size() > kInstance.size() && path.compare(path.size() - kInstance.size(), kInstance.size(), kInstance) == 0) {
            auto original = s.load<Material>(path.substr(0, path.size() - kInstance.size()), error);
            // The material is copied, not returned itself, so changes made to the instance do not
            // reach the users of the file's material. If the original fails to load, its error
            // text is passed on.
            return original ? std::make_shared<Material>(*original) : nullptr;
        }
        try {
            return materialFromJson(s.readJson(path), path, s);
        } catch (const SceneError& e) {
            // Only SceneError becomes a failed load with a message; exceptions of other types pass
            // through to the caller.
            error = e.what();
            return nullptr;
        }
    });
    // The built-in materials are put in under fixed names, so they need no file. The first keeps
    // the defaults of Material, and the second differs only in its shader kind.
    store.put<Material>("builtin:default", std::make_shared<Material>());
    auto unlit = std::make_shared<Material>();
    unlit->shader = ShaderKind::Unlit;
    store.put<Material>("builtin:unlit", unlit);
}

}  // namespace velmora
