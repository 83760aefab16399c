// The GL renderer's frame: sky, opaque meshes, contact shadows, transparent surfaces and sprites
// (back to front), particles, UI and the ad overlay; then one glGetError check.
#include "platform/render/gl_renderer.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/render/font_atlas.h"
#include "platform/render/internal/gl_resources.h"
#include "platform/render/internal/gl_shaders.h"
#include "platform/render/gl_surface.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"
#include "platform/render/scene_environment.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/ad_overlay.h"

namespace velmora {

namespace {

// Draws the engine's scene and UI with OpenGL ES 3 onto a GlSurface. init() builds the programs,
// buffers and font texture, and draw() does nothing until it has succeeded. The passes of a frame
// share GL state and the view values in Impl, so their order matters: opaque meshes fill the depth
// buffer, shadows and blended surfaces are tested against it, and the UI covers the result. Meshes
// and textures come from a cache that gets the frame number with each request and is asked at the
// end of the frame to release what is unused.
struct MeshUniforms {
    GLint model, viewProj, normalMatrix, texST, tex, color, emission, lit, lightDir, lightColor, ambient, cameraPos, rim, gloss, fogColor, fog, pointCount, pointPos, pointColor;
};
struct SkyUniforms {
    GLint tex, texST, color, top, bottom;
};

// One corner of a UI quad, copied to the GPU as it stands, so its sixteen floats must keep the
// order and grouping that build() gives the vertex array. lx and ly are the offset from the
// shape's centre, hw and hh its half size. mode is 0 for rects and shadows and 1 for glyphs, which
// also carry a threshold.
struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly;
    float hw, hh, radius, soft;
    float mode, threshold;
};

struct UiBatch {
    GLuint texture;
    GLsizei first, count;
};

// Something drawn in the blended pass, sorted back to front.
struct BlendedDraw {
    // Distance along the camera's forward axis, not the straight-line distance.
    float depth;
    int order;
    // Either mesh and submesh are set or sprite is; draw() tests sprite to tell them apart.
    MeshRenderer* mesh = nullptr;
    size_t submesh = 0;
    SpriteRenderer* sprite = nullptr;
};

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// State kept between calls. surface is borrowed and must outlive the renderer, whose destructor
// still uses it. It is null before init() and after a failed one, which is what stops draw() and
// screenshot().
struct GlRenderer::Impl {
    RendererSettings settings;
    GlSurface* surface = nullptr;
    UiSource uiSource;
    GpuCache cache;
    FontAtlas font;
    // Kept from init(), which has no log at hand, until drawUi() first has items to draw.
    std::string fontError;
    bool fontErrorLogged = false;
    bool atlasFullLogged = false;
    GLuint fontTexture = 0;

    GLuint meshProgram = 0, skyProgram = 0, shadowProgram = 0, particleProgram = 0, uiProgram = 0;
    MeshUniforms mu{};
    SkyUniforms su{};
    GLint shadowViewProj = -1, shadowColor = -1, particleViewProj = -1, particleSoft = -1, uiScreen = -1, uiTex = -1, uiFont = -1;
    GLuint emptyVao = 0;
    GLuint shadowVao = 0, shadowVbo = 0, particleVao = 0, particleVbo = 0, uiVao = 0, uiVbo = 0;

    std::shared_ptr<Texture> white;
    std::shared_ptr<Mesh> quad;
    uint64_t frame = 0;
    size_t glErrors = 0;
    bool aspectWarned = false;
    std::set<std::string> missingSprites;
    RenderStats stats;

    // Per-frame view.
    Mat4 viewProj{1};
    Vec3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};

    bool build(std::string& error);
    void release();
    void drawSky(const Material& sky, int w, int h);
    void drawDebugLines(const DebugDraw& draw);
    void beginMeshPass(const Vec3& lightDir, const Vec3& lightColor, const Vec3& ambient, const SceneEnvironment* env);
    // This frame's point lights for the mesh passes: position and range, colour times intensity.
    std::vector<Vec4> pointPos;
    // Filled side by side with pointPos: entry i of both describes one light.
    std::vector<Vec3> pointColor;
    void drawMesh(const Mesh& mesh, const Submesh& part, const Material* material, const Mat4& model, bool cull);
    void drawSprite(const SpriteRenderer& s);
    void drawShadows(RenderWorld& world, const SceneEnvironment* env);
    void drawParticles(RenderWorld& world);
    void drawUi(Engine& e, std::vector<UiDrawCommand>& items);
    void checkErrors(Engine& e);
};

GlRenderer::GlRenderer(RendererSettings settings) : impl_(std::make_unique<Impl>()) { impl_->settings = std::move(settings); }

// The surface's frame is begun first because release() deletes GL names, and such calls act on
// whichever context is current.
GlRenderer::~GlRenderer() {
    if (impl_->surface) {
        impl_->surface->beginFrame();
        impl_->release();
    }
}

void GlRenderer::setUiSource(UiSource source) { impl_->uiSource = std::move(source); }
size_t GlRenderer::glErrorCount() const { return impl_->glErrors; }
const RenderStats& GlRenderer::stats() const { return impl_->stats; }
const RendererSettings& GlRenderer::settings() const { return impl_->settings; }

// May be called again: the GL objects made for the previous surface are released on that surface
// before the new one is taken. A failed build is cleaned up at once and leaves no surface. An
// unreadable font is not a failure, since the scene can be drawn without text.
bool GlRenderer::init(GlSurface& surface, std::string& error) {
    if (impl_->surface) {
        impl_->surface->beginFrame();
        impl_->release();
    }
    impl_->surface = &surface;
    surface.beginFrame();
    if (!impl_->build(error)) {
        impl_->release();
        impl_->surface = nullptr;
        return false;
    }
    if (!impl_->font.load(impl_->settings.fontPath, impl_->settings.boldFontPath, impl_->fontError))
        impl_->fontError = "UI text is not drawn: " + impl_->fontError;
    return true;
}

// Stops at the first failure and leaves the names made so far in their fields for release() to
// delete; fields not reached are still 0.
bool GlRenderer::Impl::build(std::string& error) {
    using namespace shaders;
    if (!(meshProgram = buildProgram("mesh", kMeshVertex, kMeshFragment, error))) return false;
    if (!(skyProgram = buildProgram("sky", kSkyVertex, kSkyFragment, error))) return false;
    if (!(shadowProgram = buildProgram("shadow", kShadowVertex, kShadowFragment, error))) return false;
    if (!(particleProgram = buildProgram("particle", kParticleVertex, kParticleFragment, error))) return false;
    if (!(uiProgram = buildProgram("ui", kUiVertex, kUiFragment, error))) return false;
    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // Filled by position, so this list must follow the order of the fields in MeshUniforms. A
    // uniform the linker dropped gives -1, which the glUniform calls ignore.
    mu = {loc(meshProgram, "uModel"),     loc(meshProgram, "uViewProj"),  loc(meshProgram, "uNormalMatrix"),
          loc(meshProgram, "uTexST"),     loc(meshProgram, "uTex"),       loc(meshProgram, "uColor"),
          loc(meshProgram, "uEmission"),  loc(meshProgram, "uLit"),       loc(meshProgram, "uLightDir"),
          loc(meshProgram, "uLightColor"), loc(meshProgram, "uAmbient"),  loc(meshProgram, "uCameraPos"),
          loc(meshProgram, "uRim"),      loc(meshProgram, "uGloss"),     loc(meshProgram, "uFogColor"),
          loc(meshProgram, "uFog"),      loc(meshProgram, "uPointCount"), loc(meshProgram, "uPointPos"),
          loc(meshProgram, "uPointColor")};
    su = {loc(skyProgram, "uTex"), loc(skyProgram, "uTexST"), loc(skyProgram, "uColor"), loc(skyProgram, "uTop"),
          loc(skyProgram, "uBottom")};
    shadowViewProj = loc(shadowProgram, "uViewProj");
    shadowColor = loc(shadowProgram, "uShadowColor");
    particleViewProj = loc(particleProgram, "uViewProj");
    particleSoft = loc(particleProgram, "uSoft");
    uiScreen = loc(uiProgram, "uScreen");
    uiTex = loc(uiProgram, "uTex");
    uiFont = loc(uiProgram, "uFont");

    // The sky has no vertex data; with no arrays enabled here, its draw cannot read buffers left
    // by another pass.
    glGenVertexArrays(1, &emptyVao);
    // Dynamic buffers: shadows (pos3, local3), particles (pos3, uv2, colour4), UI (UiVertex).
    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindVertexArray(shadowVao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer is
    // bound before its attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    // Floats per attribute in UiVertex order: position, uv, colour, centre offset, half size with
    // radius and soft, mode with threshold. The byte offsets come to 0, 8, 16, 32, 40 and 56,
    // ending at 64, the size of the struct.
    const int sizes[] = {2, 2, 4, 2, 4, 2};
    size_t offset = 0;
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += sizes[i] * sizeof(float);
    }
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the storage is made here. drawUi() fills it, also after a second init(), because load()
    // marks the atlas dirty.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);

    white = makeSolidTexture({1, 1, 1, 1});
    white->mipmaps = false;
    quad = makeQuadMesh();
    // GL holds an error flag until it is read, so one check here covers the whole setup.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = std::string("setting up the renderer raised ") + glErrorName(e);
        return false;
    }
    return true;
}

// Names are set back to 0, so this can run twice or after a build that stopped halfway.
void GlRenderer::Impl::release() {
    cache.releaseAll();
    // Deleting the name 0 is a no-op in GL, so nothing needs checking first.
    for (GLuint* p : {&meshProgram, &skyProgram, &shadowProgram, &particleProgram, &uiProgram}) {
        glDeleteProgram(*p);
        *p = 0;
    }
    for (GLuint* v : {&emptyVao, &shadowVao, &particleVao, &uiVao}) {
        glDeleteVertexArrays(1, v);
        *v = 0;
    }
    for (GLuint* b : {&shadowVbo, &particleVbo, &uiVbo}) {
        glDeleteBuffers(1, b);
        *b = 0;
    }
    glDeleteTextures(1, &fontTexture);
    fontTexture = 0;
}

// ---- the frame ------------------------------------------------------------------------------

void GlRenderer::draw(Engine& e) {
    Impl& r = *impl_;
    if (!r.surface) return;
    ++r.frame;
    r.stats = {};
    r.surface->beginFrame();
    const int w = r.surface->width(), h = r.surface->height();

    RenderWorld* world = e.system<RenderWorld>();
    SceneEnvironment* env = world ? world->environment() : nullptr;
    Camera* camera = Camera::main(e.world());
    Color clear = env ? env->skyColor : camera ? camera->backgroundColor : Color{0.98f, 0.87f, 0.74f, 1};

    // glClear obeys the scissor test and the colour and depth masks, so all three are reset first;
    // a depth mask left off would keep last frame's depths.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Without a camera or a world the scene is skipped, but the UI is still drawn on the clear
    // colour.
    if (camera && world) {
        if (!r.aspectWarned && (e.screenWidth() != w || e.screenHeight() != h)) {
            r.aspectWarned = true;
            e.log().warning("render: the engine's screen is " + std::to_string(e.screenWidth()) + "x" +
                            std::to_string(e.screenHeight()) + " but the surface is " + std::to_string(w) + "x" +
                            std::to_string(h) + "; the picture is stretched");
        }
        r.viewProj = camera->projectionMatrix() * camera->viewMatrix();
        const Transform& ct = camera->object().transform();
        r.cameraPos = ct.position();
        r.cameraRight = ct.right();
        r.cameraUp = ct.up();
        r.cameraForward = ct.forward();

        // The sky goes first with depth testing off, which also stops depth writes, so whatever is
        // drawn later covers it.
        if (env && env->skyMaterial) r.drawSky(*env->skyMaterial, w, h);

        // Without a light, a soft key light from above and in front keeps lit surfaces readable.
        Vec3 toLight = glm::normalize(Vec3(-0.35f, 0.85f, -0.4f));
        Vec3 lightColor{0.9f, 0.86f, 0.8f};
        if (Light* l = world->mainLight()) {
            // toLight points from the surface towards the light, so the light's own direction is
            // negated.
            toLight = -l->direction();
            lightColor = rgb(l->color) * l->intensity;
        }
        const Vec3 ambient = env ? rgb(env->ambientColor) : Vec3(0.5f, 0.46f, 0.44f);
        r.pointPos.clear();
        r.pointColor.clear();
        for (Light* l : world->pointLights()) {
            r.pointPos.emplace_back(l->object().transform().position(), std::max(l->range, 1e-3f));
            r.pointColor.push_back(rgb(l->color) * l->intensity);
        }

        // Opaque surfaces; blended ones wait for the sorted pass.
        std::vector<BlendedDraw> blended;
        r.beginMeshPass(toLight, lightColor, ambient, env);
        for (MeshRenderer* mr : world->meshRenderers()) {
            if (!mr->mesh) continue;
            const Mesh& mesh = *mr->mesh;
            const Mat4 model = mr->object().transform().localToWorld();
            for (size_t i = 0; i < mesh.submeshCount(); ++i) {
                // A mesh with more submeshes than materials repeats the last one: three submeshes
                // with two materials use 0, 1, 1. With no materials m is null and drawMesh() takes
                // its default.
                const Material* m = mr->materials.empty() ? nullptr : mr->materials[std::min(i, mr->materials.size() - 1)].get();
                if (m && m->blends()) {
                    // Blended submeshes of one mesh all get the depth of the whole mesh's centre,
                    // so they tie and the stable sort keeps their order.
                    const Vec3 c = Vec3(model * Vec4(mesh.bounds().center(), 1));
                    blended.push_back({glm::dot(c - r.cameraPos, r.cameraForward), 0, mr, i, nullptr});
                    continue;
                }
                r.drawMesh(mesh, mesh.submesh(i), m, model, true);
            }
            ++r.stats.meshes;
        }
        // Shadows need the finished opaque depth, so that surfaces in front hide them, and come
        // before the blended surfaces, which then blend over them.
        r.drawShadows(*world, env);

        for (SpriteRenderer* s : world->spriteRenderers()) {
            if (!s->sprite) continue;
            const Vec3 c = s->object().transform().position();
            blended.push_back({glm::dot(c - r.cameraPos, r.cameraForward), s->sortingOrder, nullptr, 0, s});
        }
        // Sorting order beats distance: entries (order 0, depth 4), (1, 20) and (0, 9) are drawn
        // with depths 9, 4, 20. Meshes have order 0, so a sprite with a negative order is drawn
        // before them however near it is. Ties keep the order of insertion, meshes before sprites.
        std::stable_sort(blended.begin(), blended.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
            return a.order != b.order ? a.order < b.order : a.depth > b.depth;
        });
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the cleared alpha of 1 stays 1: a source alpha of 0.5
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against the opaque depth but write none, so one cannot cut a
        // hole in another drawn later.
        glDepthMask(GL_FALSE);
        // The shadow pass may have switched programs, so the mesh program is bound again.
        r.beginMeshPass(toLight, lightColor, ambient, env);
        for (const BlendedDraw& d : blended) {
            if (d.sprite) {
                r.drawSprite(*d.sprite);
                continue;
            }
            const Mesh& mesh = *d.mesh->mesh;
            // Not empty here: only submeshes with a material that blends were queued, so the size
            // minus one cannot wrap round.
            const auto& mats = d.mesh->materials;
            r.drawMesh(mesh, mesh.submesh(d.submesh), mats[std::min(d.submesh, mats.size() - 1)].get(),
                       d.mesh->object().transform().localToWorld(), true);
        }
        // Particles rely on the blending, depth test and closed depth mask set above, so depth
        // writes come back on only after them.
        r.drawParticles(*world);
        glDepthMask(GL_TRUE);
        if (world->debugDrawOn()) r.drawDebugLines(world->collectDebugLines());
    }

    std::vector<UiDrawCommand> items;
    if (r.uiSource) r.uiSource(e, items);
    // Appended last, so the ad covers the game's own UI: items are drawn in list order.
    if (world) appendAdOverlayItems(world->adOverlay(), e.screenWidth(), e.screenHeight(), items);
    r.drawUi(e, items);

    r.surface->endFrame();
    if (r.settings.checkGlErrors) r.checkErrors(e);
    for (const std::string& error : r.cache.takeDecodeErrors()) e.log().error("render: texture " + error);
    // Runs after this frame's requests, so what was just drawn already carries the current frame
    // number.
    r.cache.releaseUnused(r.frame, r.settings.releaseAfterFrames);
}

bool GlRenderer::screenshot(const std::string& path, std::string& error) {
    if (!impl_->surface) {
        error = "the renderer has no surface (init was not called or failed)";
        return false;
    }
    return impl_->surface->savePng(path, error);
}

void GlRenderer::Impl::checkErrors(Engine& e) {
    GLenum code;
    std::string names;
    int guard = 0;
    // GL can hold several error flags, and each call returns and clears one. The guard ends the
    // loop after 16 in case errors keep coming, as they can once a context is lost.
    while ((code = glGetError()) != GL_NO_ERROR && guard++ < 16) {
        if (!names.empty()) names += ", ";
        names += glErrorName(code);
    }
    if (names.empty()) return;
    // Logged once: an error that repeats every frame would drown the log.
    if (glErrors == 0) e.log().error("render: GL error in frame " + std::to_string(frame) + ": " + names);
    // Counts frames with errors, not single errors.
    ++glErrors;
}

// ---- passes ---------------------------------------------------------------------------------

void GlRenderer::Impl::drawSky(const Material& sky, int w, int h) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    const Texture* tex = sky.mainTexture ? sky.mainTexture.get() : white.get();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.texture(*tex, frame));
    glUniform1i(su.tex, 0);
    // Crop the texture to cover the screen without stretching, then apply the material's scale,
    // offset and "_Rotation" (degrees turn the sky about the vertical: a horizontal scroll).
    const float screenAspect = static_cast<float>(w) / std::max(1, h);
    const float texAspect = static_cast<float>(std::max(1, tex->width())) / std::max(1, tex->height());
    Vec2 scale{1, 1};
    // The side that would stick out is cropped about its middle. On a 1080 x 1920 screen (0.5625)
    // a 2048 x 1024 texture (2.0) gets scale.x 0.28 and offset.x 0.36, so the middle 28 percent of
    // its width is shown at full height.
    if (screenAspect < texAspect) scale.x = screenAspect / texAspect;
    else scale.y = texAspect / screenAspect;
    Vec2 offset = (Vec2(1) - scale) * 0.5f;
    scale *= sky.textureScale;
    // A rotation of 90 degrees shifts the texture by a quarter of its width.
    offset += sky.textureOffset + Vec2(sky.getFloat("_Rotation") / 360.0f, 0);
    glUniform4f(su.texST, scale.x, scale.y, offset.x, offset.y);
    glUniform4f(su.color, sky.color.r, sky.color.g, sky.color.b, 1);
    const Color top = sky.getColor("_TopColor", {1, 1, 1, 1}), bottom = sky.getColor("_BottomColor", {1, 1, 1, 1});
    glUniform4f(su.top, top.r, top.g, top.b, 1);
    glUniform4f(su.bottom, bottom.r, bottom.g, bottom.b, 1);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Sets what the meshes of a pass share; drawMesh() relies on it and adds only per-object values.
// Blending and depth writes are left to the caller, so the same setup serves the opaque and the
// blended pass.
void GlRenderer::Impl::beginMeshPass(const Vec3& lightDir, const Vec3& lightColor, const Vec3& ambient,
                                     const SceneEnvironment* env) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(meshProgram);
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(mu.lightDir, 1, &lightDir.x);
    glUniform3fv(mu.lightColor, 1, &lightColor.x);
    glUniform3fv(mu.ambient, 1, &ambient.x);
    glUniform3fv(mu.cameraPos, 1, &cameraPos.x);
    // The shader gets the start and the reciprocal of the span: fog from 10 to 60 gives 10 and 1 /
    // 50 = 0.02. Without an environment, or with an end not past the start, both are 0, which also
    // avoids a division by zero.
    const bool fog = env && env->fogEnd > env->fogStart;
    glUniform3f(mu.fogColor, env ? env->fogColor.r : 0, env ? env->fogColor.g : 0, env ? env->fogColor.b : 0);
    glUniform2f(mu.fog, fog ? env->fogStart : 0, fog ? 1.0f / (env->fogEnd - env->fogStart) : 0);
    glUniform1i(mu.pointCount, static_cast<GLint>(pointPos.size()));
    if (!pointPos.empty()) {
        glUniform4fv(mu.pointPos, static_cast<GLsizei>(pointPos.size()), &pointPos[0].x);
        glUniform3fv(mu.pointColor, static_cast<GLsizei>(pointColor.size()), &pointColor[0].x);
    }
    glUniform1i(mu.tex, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Impl::drawMesh(const Mesh& mesh, const Submesh& part, const Material* m, const Mat4& model, bool cull) {
    // A submesh that is empty or reaches past the index list is skipped, since GL would read
    // beyond the buffer.
    if (part.indexCount == 0 || part.firstIndex + part.indexCount > mesh.indices.size()) return;
    static const Material kDefault;
    const Material& mat = m ? *m : kDefault;
    const GpuMesh& g = cache.mesh(mesh, frame);
    const glm::mat3 linear(model);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: with a scale of
    // (2, 1, 1) a normal's x part is multiplied by 0.5, not 2.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring scale turns the winding over.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CW : GL_CCW);
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(mu.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(mu.texST, mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x, mat.textureOffset.y);
    glUniform4f(mu.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    const Color em = mat.getColor("_EmissionColor", {0, 0, 0, 0});
    glUniform3f(mu.emission, em.r, em.g, em.b);
    glUniform1f(mu.lit, mat.shader == ShaderKind::Lit ? 1.0f : 0.0f);
    glUniform1f(mu.rim, mat.getFloat("_Rim", settings.rimStrength));
    glUniform1f(mu.gloss, mat.getFloat("_Gloss", 0.0f));
    glBindTexture(GL_TEXTURE_2D, cache.texture(mat.mainTexture ? *mat.mainTexture : *white, frame));
    glBindVertexArray(g.vao);
    // With an index buffer bound, the last argument is a byte offset, not an address: firstIndex
    // 300 becomes 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(part.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
}

// Sprites go through the mesh path, so beginMeshPass() must have run: the shared quad is scaled to
// the sprite's size and given a throwaway unlit material. Culling is off, so a sprite also shows
// from behind.
void GlRenderer::Impl::drawSprite(const SpriteRenderer& s) {
    const Vec2 size = s.size();
    const Mat4 model = glm::scale(s.object().transform().localToWorld(), Vec3(size, 1));
    Material m;
    m.shader = ShaderKind::Unlit;
    m.mainTexture = s.sprite;
    m.color = s.color;
    // A flip is a scale of -1 with an offset of 1: u = 0.25 becomes 1 - 0.25 = 0.75.
    m.textureScale = {s.flipX ? -1.0f : 1.0f, s.flipY ? -1.0f : 1.0f};
    m.textureOffset = {s.flipX ? 1.0f : 0.0f, s.flipY ? 1.0f : 0.0f};
    drawMesh(*quad, quad->submesh(0), &m, model, false);
    ++stats.sprites;
}

// Builds one flat quad per shadow caster on the CPU and draws them all in a single call. The quad
// lies on the ground when the environment asks for that, otherwise at the bottom of the object's
// bounds.
void GlRenderer::Impl::drawShadows(RenderWorld& world, const SceneEnvironment* env) {
    const float strength = env ? std::clamp(env->shadowStrength, 0.0f, 1.0f) : 0.45f;
    std::vector<float> v;
    for (MeshRenderer* mr : world.meshRenderers()) {
        if (!mr->castShadow || !mr->mesh || mr->mesh->bounds().empty()) continue;
        const Mat4 model = mr->object().transform().localToWorld();
        const Bounds& local = mr->mesh->bounds();
        const Bounds wb = local.transformed(model);
        const Vec3 half = local.size() * 0.5f;
        // The footprint: the object's two local axes that lie flattest on the ground.
        Vec3 axes[3] = {glm::mat3(model) * Vec3(half.x, 0, 0), glm::mat3(model) * Vec3(0, half.y, 0),
                        glm::mat3(model) * Vec3(0, 0, half.z)};
        // Dropping the height leaves each axis's reach on the ground, and an upright axis shrinks
        // to nothing and sorts last. A standing box with half sizes 0.5, 1, 0.5 keeps x and z.
        for (Vec3& a : axes) a.y = 0;
        std::sort(std::begin(axes), std::end(axes), [](const Vec3& a, const Vec3& b) { return glm::length(a) > glm::length(b); });
        Vec3 a = axes[0], b = axes[1];
        // An upright sheet or pole can lack a second or even a first ground axis. The missing one
        // is made at right angles to the other with length 0.05, so its shadow keeps some width.
        // Falling back to the x axis keeps normalize() from getting a zero vector.
        if (glm::length(b) < 1e-4f) b = glm::normalize(glm::cross(Vec3(0, 1, 0), glm::length(a) > 1e-4f ? a : Vec3(1, 0, 0))) * 0.05f;
        if (glm::length(a) < 1e-4f) a = glm::normalize(glm::cross(b, Vec3(0, 1, 0))) * 0.05f;

        float y = wb.min.y, alpha = strength, spread = 1.7f;
        if (env && env->shadowsOnGround) {
            // Rising above the ground, the shadow widens and fades.
            const float height = std::max(0.0f, wb.min.y - env->groundHeight);
            // An object 1 high has a reach of 2. At height 0.5 the ratio is 0.25, so a strength of
            // 0.45 fades to 0.45 * 0.75 = 0.34 and the spread grows to 1.7 * 1.15 = 1.96. From
            // height 2 up alpha is 0 and the shadow is skipped.
            const float reach = std::max(0.5f, wb.size().y * 2.0f);
            alpha *= std::clamp(1.0f - height / reach, 0.0f, 1.0f);
            spread *= 1.0f + 0.6f * std::min(1.0f, height / reach);
            y = env->groundHeight;
        }
        if (alpha <= 0.003f) continue;
        a *= spread;
        b *= spread;
        const Vec3 c{wb.center().x, y + 0.004f, wb.center().z};
        const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& k : corners) {
            const Vec3 p = c + a * k.x + b * k.y;
            // The corner values from -1 to 1 tell the shader where in the quad a pixel lies.
            v.insert(v.end(), {p.x, p.y, p.z, k.x, k.y, alpha});
        }
        ++stats.shadows;
    }
    if (v.empty()) return;
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(shadowColor, 0.22f, 0.12f, 0.07f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Why: the disc lies on the surface under the object; the offset keeps it from flickering
    // through that surface.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 6));
    ++stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws each particle system in its own call, because the soft setting is a uniform that depends
// on the system's shape; the vertex buffer is refilled each time. Blending, depth test and depth
// mask come from draw() and are not set here. The program and buffers are bound once, at the first
// system that has particles.
void GlRenderer::Impl::drawParticles(RenderWorld& world) {
    bool first = true;
    std::vector<float> v;
    for (ParticleSystem* ps : world.particleSystems()) {
        if (ps->particles().empty()) continue;
        if (first) {
            glUseProgram(particleProgram);
            glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, &viewProj[0][0]);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            first = false;
        }
        const bool square = ps->shape == ParticleShape::Square;
        v.clear();
        for (const Particle& p : ps->particles()) {
            const float size = ps->currentSize(p);
            const float angle = glm::radians(p.rotation);
            // Squares are 0.6 of their size high, and their width factor swings between 1 and
            // 0.25: it is 1 at rotation 0 and 0.25 at 150 degrees, where 150 * 0.6 = 90 and the
            // cosine is 0.
            float hw = size * 0.5f, hh = size * 0.5f;
            // Confetti flutters: its width swings as it turns.
            if (square) hw *= 0.25f + 0.75f * std::abs(std::cos(angle * 0.6f)), hh *= 0.6f;
            const float cs = std::cos(angle), sn = std::sin(angle);
            const Color& c = p.color;
            const float alpha = c.a * ps->currentAlpha(p);
            const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& k : corners) {
                const float x = k.x * hw, y = k.y * hh;
                // The corner is turned by the particle's angle and then laid out along the
                // camera's right and up axes, so the quad faces the camera.
                const Vec3 pos = p.position + cameraRight * (x * cs - y * sn) + cameraUp * (x * sn + y * cs);
                v.insert(v.end(), {pos.x, pos.y, pos.z, k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f, c.r, c.g, c.b, alpha});
            }
        }
        glUniform1f(particleSoft, square ? 0.0f : 1.0f);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 9));
        ++stats.drawCalls;
        stats.particles += static_cast<int>(ps->particles().size());
    }
}

// Developer markers: plain lines over everything, through the particle program's buffers.
void GlRenderer::Impl::drawDebugLines(const DebugDraw& draw) {
    if (draw.lines().empty()) return;
    std::vector<float> v;
    // Two ends of nine floats each per line.
    v.reserve(draw.lines().size() * 18);
    for (const DebugLine& l : draw.lines())
        for (const Vec3& p : {l.from, l.to}) v.insert(v.end(), {p.x, p.y, p.z, 0, 0, l.color.r, l.color.g, l.color.b, l.color.a});
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1f(particleSoft, 0.0f);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 9));
    ++stats.drawCalls;
    stats.debugLines += static_cast<int>(draw.lines().size());
}

// Turns the items into one vertex list in their given order, then uploads it and draws it batch by
// batch. With no depth test, order alone decides what covers what, so a batch may join only
// neighbouring quads. Glyphs are baked while the list is built, so the atlas is uploaded after
// that and before the first draw.
void GlRenderer::Impl::drawUi(Engine& e, std::vector<UiDrawCommand>& items) {
    if (items.empty()) return;
    if (!fontError.empty() && !fontErrorLogged) {
        fontErrorLogged = true;
        e.log().error("render: " + fontError);
    }
    std::vector<UiVertex> verts;
    std::vector<UiBatch> batches;
    // Opens a batch only when the texture changes: textures A, A, B, A give three batches. It has
    // to run before pushQuad(), which adds to the last batch.
    auto useTexture = [&](GLuint tex) {
        if (batches.empty() || batches.back().texture != tex)
            batches.push_back({tex, static_cast<GLsizei>(verts.size()), 0});
    };
    // Emits two triangles. For rects and shadows, centre and half describe the shape and not the
    // quad, which is larger so that soft edges have room.
    auto pushQuad = [&](Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& c, Vec2 centre, Vec2 half, float radius,
                        float soft, float mode, float threshold) {
        const Vec2 pts[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (const Vec2& k : pts) {
            const Vec2 p = min + (max - min) * k;
            const Vec2 uv = uvMin + (uvMax - uvMin) * k;
            verts.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, p.x - centre.x, p.y - centre.y, half.x, half.y,
                             radius, soft, mode, threshold});
        }
        batches.back().count += 6;
    };
    const GLuint whiteTex = cache.texture(*white, frame);
    std::vector<TextQuad> glyphs;
    for (const UiDrawCommand& item : items) {
        if (item.color.a <= 0.001f && item.outlineWidth <= 0) continue;
        const Vec2 size = item.max - item.min;
        // Empty or inverted rects show nothing, and a size of 0 would break the division for uvPad
        // below.
        if (size.x <= 0 || size.y <= 0) continue;
        ++stats.uiItems;
        if (item.kind == UiDrawKind::Rect) {
            // An item with no sprite, or with one that cannot be loaded, stays on white and shows
            // as a rect in its own colour.
            GLuint tex = whiteTex;
            // A sprite that failed once is not looked for again every frame.
            if (!item.sprite.empty() && !missingSprites.count(item.sprite)) {
                std::string err;
                auto t = e.assets().load<Texture>(item.sprite, err);
                if (t) tex = cache.texture(*t, frame);
                else if (missingSprites.insert(item.sprite).second) e.log().error("render: UI sprite " + err);
            }
            const Vec2 centre = (item.min + item.max) * 0.5f, half = size * 0.5f;
            // The shadow is pushed first so that the rect covers it. A blur of 10 moves it 4.5
            // pixels down (y runs up) and grows its quad by 16 on every side to make room for the
            // blur.
            if (item.shadowOpacity > 0) {
                useTexture(whiteTex);
                const float blur = std::max(1.0f, item.shadowBlur);
                const Vec2 drop{0, -blur * 0.45f};
                const Vec2 grow(blur * 1.5f + 1);
                pushQuad(item.min + drop - grow, item.max + drop + grow, {0, 0}, {0, 0},
                         {0.18f, 0.10f, 0.06f, item.shadowOpacity * item.color.a}, centre + drop, half, item.cornerRadius,
                         blur, 0, 0);
            }
            useTexture(tex);
            // One pixel more on every side, so the anti-aliased edge is not cut off.
            const Vec2 pad(1.0f);
            // The uv range grows with the quad so the image still fits the item itself: 1 pixel on
            // a width of 100 gives -0.01 to 1.01.
            const Vec2 uvPad = pad / size;
            pushQuad(item.min - pad, item.max + pad, -uvPad, Vec2(1) + uvPad, item.color, centre, half, item.cornerRadius, 0, 0, 0);
        } else {
            if (!font.loaded() || item.text.empty()) continue;
            glyphs.clear();
            font.layout(item.text, item.min, item.max, item.fontSize, item.bold, item.wrap, item.align, glyphs);
            // Glyph quads join whatever batch is open, since the font is read from texture unit 1
            // and not from the batch's texture; a batch only has to exist.
            if (batches.empty()) useTexture(whiteTex);
            const float fill = FontAtlas::kOnEdge / 255.0f;
            if (item.outlineWidth > 0) {
                // A lower threshold takes in pixels farther outside the letter, which thickens it.
                // All outlines are pushed before the fills, so one letter's outline cannot cover
                // its neighbour's fill.
                const float t = FontAtlas::outlineThreshold(item.outlineWidth, item.fontSize);
                Color oc = item.outlineColor;
                oc.a *= item.color.a;
                for (const TextQuad& q : glyphs) pushQuad(q.min, q.max, q.uvMin, q.uvMax, oc, {0, 0}, {0, 0}, 0, 0, 1, t);
            }
            for (const TextQuad& q : glyphs) pushQuad(q.min, q.max, q.uvMin, q.uvMax, item.color, {0, 0}, {0, 0}, 0, 0, 1, fill);
        }
    }
    if (font.full() && !atlasFullLogged) {
        atlasFullLogged = true;
        e.log().warning("render: the glyph atlas is full; characters not seen before are left out");
    }
    if (verts.empty()) return;

    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // The whole atlas, about 1 MB, is sent again whenever glyphs were baked since the last upload;
    // once the text in use is baked, this no longer happens.
    if (font.dirty()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                        font.pixels().data());
        font.markClean();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    // UI items are in the engine's screen pixels, whatever the surface's size.
    glUniform2f(uiScreen, static_cast<float>(std::max(1, e.screenWidth())), static_cast<float>(std::max(1, e.screenHeight())));
    glUniform1i(uiTex, 0);
    glUniform1i(uiFont, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // Unit 0 is made active again because the loop below binds to the active unit and would
    // otherwise replace the font on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)), verts.data(), GL_STREAM_DRAW);
    for (const UiBatch& b : batches) {
        // Text that yields no quads can leave an empty batch behind.
        if (b.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace velmora
