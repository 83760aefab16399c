// Inside the GL renderer: the GLSL ES 3.00 sources of its programs (meshes, sky, contact
// shadows, particles, UI). Colours are worked on as stored (no linear-light conversion): the
// look is tuned for flat, warm, casual art rather than physical accuracy.
#pragma once

#ifndef VELMORA_BUILDING_render_gl
#error "this folder is internal to velmora_render_gl: include platform/render/gl_renderer.h instead"
#endif

namespace velmora::shaders {

// Lit and unlit surfaces. Lit: half Lambert from one directional light, a hemisphere ambient
// (brighter above), a soft rim that lifts silhouettes off the background, and an optional
// highlight ("_Gloss") for painted, shiny things, plus up to eight point lights that fade to
// nothing at their range; then the environment's distance fog.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uRim;
uniform float uGloss;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start); 0 when there is no fog
uniform int uPointCount;
uniform vec4 uPointPos[8];    // world position, range
uniform vec3 uPointColor[8];  // colour times intensity
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor;
    if (uLit < 0.5) {
        fragColor = vec4(base.rgb + uEmission, base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, uLightDir);
    float wrapped = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
    float diffuse = 0.75 * max(ndl, 0.0) + 0.25 * wrapped * wrapped;
    vec3 toEye = normalize(uCameraPos - vWorld);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * uRim;
    vec3 ambient = uAmbient * (0.85 + 0.3 * n.y);
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse) + rim * (0.55 * uLightColor + 0.45 * uAmbient);
    if (uGloss > 0.0) {
        vec3 halfway = normalize(uLightDir + toEye);
        lit += uLightColor * uGloss * pow(max(dot(n, halfway), 0.0), 28.0) * step(0.0, ndl);
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        float facing = 0.2 + 0.8 * max(dot(n, d / max(dist, 1e-4)), 0.0);
        lit += base.rgb * uPointColor[i] * fade * fade * facing;
    }
    float fog = uFog.y > 0.0 ? clamp((length(uCameraPos - vWorld) - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(lit + uEmission, uFogColor, fog), base.a);
}
)";

// The background: a full-screen triangle with the sky texture (cropped to cover the screen,
// scrolled by the material's "_Rotation") times a vertical gradient.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uTexST;
uniform vec4 uColor;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv * uTexST.xy + uTexST.zw);
    vec4 g = mix(uBottom, uTop, clamp(vUv.y, 0.0, 1.0));
    fragColor = vec4((t * g * uColor).rgb, 1.0);
}
)";

// Contact shadows: an ellipse on the ground, dark at its centre and fading to nothing at its edge.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aLocal;
uniform mat4 uViewProj;
out vec3 vLocal;
void main() {
    vLocal = aLocal;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 300 es
precision highp float;
in vec3 vLocal;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float r = length(vLocal.xy);
    float a = 1.0 - smoothstep(0.45, 1.0, r);
    fragColor = vec4(uShadowColor, vLocal.z * a);
}
)";

// Particles: camera-facing quads built on the CPU; a soft disc or a flat rectangle.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform float uSoft;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (uSoft > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.25, 1.0, r);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// UI: rounded rectangles by signed distance (mode 0; a large softness makes a drop shadow),
// optionally textured by a sprite, and signed-distance text from the glyph atlas (mode 1).
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec2 vMode;
uniform sampler2D uTex;
uniform sampler2D uFont;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (vMode.x < 0.5) {
        float r = min(vShape.z, min(vShape.x, vShape.y));
        float d = roundedBox(vLocal, vShape.xy, r);
        float soft = vShape.w;
        float a = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
        vec4 t = texture(uTex, clamp(vUv, 0.0, 1.0));
        fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a * a);
    } else {
        float dist = texture(uFont, vUv).r;
        float w = max(fwidth(dist) * 0.7, 0.004);
        float a = smoothstep(vMode.y - w, vMode.y + w, dist);
        fragColor = vec4(vColor.rgb, vColor.a * a);
    }
}
)";

}  // namespace velmora::shaders
