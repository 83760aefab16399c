// Materials: a file's every property is read; a loaded material is shared by everything that
// names it, while instanceMaterial() gives one renderer its own copy; bad files are refused with
// file, JSON pointer and reason, and so is a scene that names one.
#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "render_test_support.h"

using namespace velmora;

namespace {

MeshRenderer& renderer(Engine& e, const char* name, const char* material) {
    SceneObject& o = e.world().createObject(name);
    auto* r = o.addComponent<MeshRenderer>();
    std::string error;
    r->materials = {AssetRef<Material>(e.assets().load<Material>(material, error))};
    EXPECT_TRUE(r->material()) << error;
    return *r;
}

}  // namespace

TEST(Materials, ReadEveryPropertyOfTheirFile) {
    test::RenderFixture f;
    std::string error;
    auto m = f.e().assets().load<Material>("materials/crate.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, ShaderKind::Lit);
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->width(), 2);
    EXPECT_EQ(m->color, (Color{0.8f, 0.6f, 0.4f, 1}));
    EXPECT_EQ(m->textureOffset, Vec2(0.25f, 0.5f));
    EXPECT_EQ(m->textureScale, Vec2(2, 3));
    EXPECT_EQ(m->getColor("_EmissionColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(m->getFloat("_Rotation"), 45);
    EXPECT_EQ(m->getColor("_Color"), m->color);
    EXPECT_FALSE(m->blends());

    auto glass = f.e().assets().load<Material>("materials/glass.json", error);
    ASSERT_TRUE(glass) << error;
    EXPECT_EQ(glass->shader, ShaderKind::Unlit);
    EXPECT_TRUE(glass->blends());  // by its colour's alpha
}

TEST(Materials, AreSharedUntilARendererTakesItsOwnCopy) {
    test::RenderFixture f;
    MeshRenderer& a = renderer(f.e(), "A", "materials/crate.json");
    MeshRenderer& b = renderer(f.e(), "B", "materials/crate.json");
    MeshRenderer& c = renderer(f.e(), "C", "materials/crate.json");
    ASSERT_EQ(a.material(), b.material());

    // Changing the shared material changes everything drawn with it.
    a.material()->color = {0, 1, 0, 1};
    EXPECT_EQ(b.material()->color, (Color{0, 1, 0, 1}));

    // A copy carries every property over and keeps later changes to itself.
    Material& own = b.instanceMaterial();
    EXPECT_NE(&own, a.material());
    EXPECT_EQ(&b.instanceMaterial(), &own);  // made once
    EXPECT_EQ(own.getFloat("_Rotation"), 45);
    EXPECT_EQ(own.mainTexture, a.material()->mainTexture);
    EXPECT_EQ(own.path, "materials/crate.json (instance)");
    own.color = {1, 0, 0, 1};
    own.setFloat("_Rotation", 90);
    EXPECT_EQ(a.material()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(a.material()->getFloat("_Rotation"), 45);

    // An animated colour recolours one renderer, not every box that shares its material.
    ColorTarget& target = c;
    target.setAnimatedColor({0, 0, 1, 0.5f});
    EXPECT_EQ(target.animatedColor(), (Color{0, 0, 1, 0.5f}));
    EXPECT_TRUE(c.hasInstanceMaterial());
    EXPECT_EQ(a.material()->color, (Color{0, 1, 0, 1}));

    // Loading the file again still gives the shared one.
    std::string error;
    EXPECT_EQ(f.e().assets().load<Material>("materials/crate.json", error).get(), a.material());
}

TEST(Materials, BadFilesAreRefusedWithWhereAndWhy) {
    test::RenderFixture f;
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"materials/bad_shader.json", "materials/bad_shader.json: /shader: expected \"lit\", \"unlit\" or \"sky\""},
        {"materials/bad_color.json", "materials/bad_color.json: /colors/_EmissionColor/1: expected a number"},
        {"materials/unknown_key.json", "materials/unknown_key.json: /colour: unknown material key"},
        {"materials/missing_texture.json", "/mainTexture: texture \"textures/nowhere.png\" cannot be loaded: cannot open"},
        {"materials/corrupt_texture.json", "/mainTexture: texture \"textures/corrupt.png\" cannot be loaded: textures/corrupt.png: not a valid image"},
        {"materials/not_json.json", "materials/not_json.json: /: not valid JSON"},
        {"materials/absent.json", "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(f.e().assets().load<Material>(c.path, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(Materials, ASceneNamingABadMaterialIsRefusedWhole) {
    test::RenderFixture f;
    const Json scene = Json::parse(R"({"name": "S", "objects": [
        {"name": "Good", "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:box", "materials": ["materials/crate.json"]}}]},
        {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"materials": ["materials/crate.json", "materials/bad_shader.json"]}}]}
    ]})");
    SceneLoader loader(f.e());
    try {
        loader.buildScene("scenes/s.json", scene);
        FAIL() << "the scene was accepted";
    } catch (const SceneError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("scenes/s.json"), std::string::npos) << what;
        EXPECT_NE(what.find("/materials/1"), std::string::npos) << what;
        EXPECT_NE(what.find("/shader: expected"), std::string::npos) << what;
    }
}

TEST(Materials, CopiesOfARendererWithItsOwnMaterialCanBeMade) {
    test::RenderFixture f;
    MeshRenderer& r = renderer(f.e(), "Original", "materials/crate.json");
    r.instanceMaterial().color = {0, 0, 1, 1};
    SceneObject* copy = f.e().instantiate(r.object(), {1, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(copy) << (f.e().log().lines().empty() ? "" : f.e().log().lines().back().message);
    auto* cr = copy->getComponent<MeshRenderer>();
    ASSERT_TRUE(cr && cr->material());
    // The copy starts from the file's material, in a copy of its own: the original file's
    // material and the first renderer's copy are both untouched by it.
    std::string error;
    auto shared = f.e().assets().load<Material>("materials/crate.json", error);
    EXPECT_NE(cr->material(), shared.get());
    EXPECT_NE(cr->material(), r.material());
    EXPECT_EQ(cr->material()->color, shared->color);
    EXPECT_EQ(shared->path, "materials/crate.json");
}
