// Inside the GL renderer: GPU copies of meshes and textures, kept by asset id and renewed when
// an asset's revision moves on, released when unused for a while; and shader program building.
// Not part of the module's public face.
#pragma once

#ifndef VELMORA_BUILDING_render_gl
#error "this folder is internal to velmora_render_gl: include platform/render/gl_renderer.h instead"
#endif

#include <GLES3/gl3.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

class Mesh;
class Texture;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    unsigned revision = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint texture = 0;
    unsigned revision = 0;
    uint64_t lastUsed = 0;
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache() { releaseAll(); }
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The GPU copy of `mesh` (attributes 0 position, 1 normal, 2 uv), uploaded when needed.
    const GpuMesh& mesh(const Mesh& mesh, uint64_t frame);
    // The GL texture of `texture` (rows flipped so that v = 0 is the image's bottom).
    GLuint texture(const Texture& texture, uint64_t frame);
    // The files that failed to decode when first uploaded since the last call (one line each).
    std::vector<std::string> takeDecodeErrors();
    // Releases copies not used since `frame - afterFrames`.
    void releaseUnused(uint64_t frame, int afterFrames);
    void releaseAll();

private:
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::vector<std::string> decodeErrors_;
};

// Compiles and links a program; 0 with `error` set (the info log) when it fails.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
// The name of a glGetError code ("GL_INVALID_OPERATION").
const char* glErrorName(GLenum code);

}  // namespace velmora
