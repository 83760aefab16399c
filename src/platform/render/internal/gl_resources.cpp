// GPU copies of meshes and textures; shader programs.
#include "platform/render/internal/gl_resources.h"

#include <algorithm>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace velmora {

// Uploads meshes and textures when they are first asked for, returns the same GL objects while the
// asset's revision stands still, and refills those objects when it changes. Each lookup stamps its
// entry with the caller's frame number, which releaseUnused later compares to decide what to
// delete. Failed image decodes leave messages that takeDecodeErrors hands over. Shader programs
// are built apart from the cache. The GL context must be current for uploads, releases and program
// building, including the releaseAll run by the destructor.
const GpuMesh& GpuCache::mesh(const Mesh& m, uint64_t frame) {
    GpuMesh& g = meshes_[m.id()];
    g.lastUsed = frame;
    // A zero vao marks an entry that the map lookup has just created, so a new mesh uploads even
    // when its revision equals the field's initial 0. The returned reference survives later
    // insertions, because unordered_map does not move its elements, but not the entry's erasure.
    if (g.vao && g.revision == m.revision()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.revision = m.revision();
    // Interleaved position, normal, uv; missing normals or uvs read as zero.
    std::vector<float> data;
    data.reserve(m.positions.size() * 8);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 p = m.positions[i];
        // A vertex without its own normal gets straight up, (0, 1, 0), so every vertex fills eight
        // floats even when the normal or uv list is shorter than the positions.
        const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // The vertex array must be bound first: it records the index buffer binding and, at each
    // glVertexAttribPointer call, the buffer then bound to GL_ARRAY_BUFFER.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Indices past the vertex list are dropped rather than handed to the GPU.
    std::vector<uint32_t> indices;
    indices.reserve(m.indices.size());
    // An index out of range becomes 0, which keeps the count and the grouping into triangles: with
    // 4 vertices, 0 1 7 is stored as 0 1 0.
    for (uint32_t i : m.indices) indices.push_back(i < m.positions.size() ? i : 0);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Eight 4-byte floats make 32 bytes per vertex, with the normal at byte 12 and the uv at byte
    // 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbinding keeps later index buffer bindings from changing this mesh's vertex array.
    glBindVertexArray(0);
    return g;
}

GLuint GpuCache::texture(const Texture& t, uint64_t frame) {
    GpuTexture& g = textures_[t.id()];
    g.lastUsed = frame;
    // A hit returns without binding the texture, while an upload leaves it bound to the active
    // unit, so callers cannot rely on either state.
    if (g.texture && g.revision == t.revision()) return g.texture;
    if (!g.texture) glGenTextures(1, &g.texture);
    g.revision = t.revision();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    const int w = std::max(1, t.width()), h = std::max(1, t.height());
    // A texture with no width or height skips the copy below and is uploaded as one opaque white
    // pixel.
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4, 255);
    if (t.width() > 0 && t.height() > 0) {
        // Read before pixels() is called, so a decode error is queued only by an upload that found
        // the image not yet decoded.
        const bool wasDecoded = t.decoded();
        const std::vector<uint8_t>& pixels = t.pixels();
        if (!wasDecoded && !t.decodeError().empty()) decodeErrors_.push_back(t.decodeError());
        const size_t stride = static_cast<size_t>(w) * 4;
        // GL takes the first row as v = 0, so the rows are reversed: with h = 4, row 0 is copied
        // from source row 3.
        for (int y = 0; y < h; ++y) std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * stride], stride, &rows[y * stride]);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const bool linear = t.filter == TextureFilter::Linear;
    // Mipmaps are built from the level just uploaded, so this follows glTexImage2D; a mipmapped
    // minifying filter without the full chain would leave the texture incomplete.
    if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The GPU holds the picture now; a file texture decodes again if it is ever uploaded anew.
    t.releasePixels();
    return g.texture;
}

std::vector<std::string> GpuCache::takeDecodeErrors() {
    std::vector<std::string> errors;
    errors.swap(decodeErrors_);
    return errors;
}

void GpuCache::releaseUnused(uint64_t frame, int afterFrames) {
    // Leaves early because the unsigned subtraction below would wrap round. With frame 100 and
    // afterFrames 60 the limit is 40: a copy last used in frame 39 goes, one from frame 40 stays.
    if (frame < static_cast<uint64_t>(afterFrames)) return;
    const uint64_t limit = frame - afterFrames;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.lastUsed < limit) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.lastUsed < limit) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuCache::releaseAll() {
    for (auto& [id, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, g] : textures_) glDeleteTextures(1, &g.texture);
    meshes_.clear();
    textures_.clear();
}

// Returns 0 on failure, with the shader object already deleted and the info log, cut to the
// buffer's size, in `log`.
static GLuint compileStage(GLenum stage, const char* source, std::string& log) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint buildProgram(const char* name, const char* vs, const char* fs, std::string& error) {
    std::string log;
    GLuint v = compileStage(GL_VERTEX_SHADER, vs, log);
    if (!v) {
        error = std::string("shader ") + name + " (vertex) does not compile: " + log;
        return 0;
    }
    GLuint f = compileStage(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        error = std::string("shader ") + name + " (fragment) does not compile: " + log;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader still attached is only flagged for deletion and goes when the program does, so both
    // can be let go here whether or not the link worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
        error = std::string("shader ") + name + " does not link: " + buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

const char* glErrorName(GLenum code) {
    switch (code) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
    }
}

}  // namespace velmora
