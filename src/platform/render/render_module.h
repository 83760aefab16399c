// The render module's public face. Visual data (meshes, textures, materials, renderers, lights,
// particles, the scene environment) works in every host, headless included:
//     registerRenderTypes(registry); Engine e(registry); installRender(e);
// Hosts that draw add the OpenGL ES 3.0 renderer (library velmora_render_gl):
//     OffscreenSurface surface; surface.create({.width = 720, .height = 1280}, error);
//     GlRenderer renderer; renderer.init(surface, error);
//     renderer.setUiSource(appendUiModuleCommands);  // ui_module_source.h, library velmora_render_ui
//     renderer.draw(e); renderer.screenshot(path, error); surface.present();
#pragma once

#include "platform/core/engine.h"
#include "platform/core/module.h"
#include "platform/core/type_registry.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gl_surface.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"
#include "platform/render/scene_environment.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/ui_draw_command.h"

namespace velmora {

// Registers MeshRenderer, SpriteRenderer, Light, ParticleSystem, SceneEnvironment and their enums.
void registerRenderTypes(TypeRegistry& registry);
// Adds the texture and material loaders and the built-in meshes, textures and materials to the
// engine's asset store, the RenderWorld system, and the particle step at FramePhase::Animation.
// Call before scenes are built, so that their renderers find the system when they are enabled.
void installRender(Engine& engine);

namespace modules {
extern const Module render;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
