/*
 * Turns a RenderFrame into OpenGL ES 3 draw calls. init must succeed with a context current before
 * render draws anything. Each frame, chooseDetail picks a mesh version and a lighting program per
 * draw, drawMeshes sorts and uploads the instances and draws the opaque ones, and the sky,
 * translucent meshes, lines, particles and UI follow in that order. The passes share the GL state,
 * the counters in Stats and the scratch vectors in Renderer::Impl. Programs, mesh buffers and
 * sprite textures are made on first need and cached there.
 */
#include "engine/render/renderer.h"

#include "engine/content/content.h"
#include "engine/core/log.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// ---- shaders -------------------------------------------------------------------------------

// Meshes come in two programs with one lighting function. Small flat-faced meshes (the wall's
// panels, boxes) are lit per vertex: their normal is one per face, so diffuse and ambient are
// exact there, and the view-dependent rim, highlight and fog change little across a face that
// is small against its distance. Round meshes and large faces are lit per pixel, where the
// highlight and rim show. The software renderer pays per shaded pixel, so the per-vertex
// program's fragment stage does nothing but write its colour.
//
// Half-Lambert diffuse keeps the dark side readable; a hemisphere ambient tints it with the
// sky above and the ground below; a thin rim and a soft highlight give shapes their volume;
// distant shapes fade into the fog colour. Powers are written as products: the software
// renderer's pow() is a long polynomial.
const char* kLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uRim;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform vec2 uFog;
vec3 shade(vec3 n, vec3 world, vec3 albedo) {
  vec3 toEye = uCameraPos - world;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  vec3 l = -uLightDir;
  float wrap = dot(n, l) * 0.5 + 0.5;
  float diffuse = wrap * wrap;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float edge = 1.0 - clamp(dot(n, v), 0.0, 1.0);
  float rim = edge * edge * edge * uRim;
  float s = max(dot(n, normalize(l + v)), 0.0);
  float s4 = s * s;
  s4 *= s4;
  float s16 = s4 * s4;
  s16 *= s16;
  float spec = s16 * s16 * s16 * 0.18;
  vec3 c = albedo * (ambient * 0.6 + uLightColour * diffuse * 0.62) + (rim + spec) * uLightColour;
  float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  return mix(c, uFogColour, fog);
}
)";

// Locations 0 and 1 advance per vertex, 2 to 9 per instance. A matrix takes one location per
// column, so the model matrix fills 2 to 5 and the normal matrix 7 to 9. The numbers are repeated
// in mesh() and bindInstances and have to change together with them.
const char* kMeshAttributes = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProj;
)";

// The normal is left unnormalised here, because interpolation across the triangle changes its
// length anyway; the fragment stage normalises it per pixel.
const char* kMeshPixelLitVs = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColour = aColour;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshPixelLitFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(shade(normalize(vNormal), vWorld, vColour.rgb), vColour.a); }
)";

// shade runs here, once per vertex, so the fragment stage receives a finished colour with the fog
// already mixed in.
const char* kMeshVertexLitVs = R"(
out vec4 vColour;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vColour = vec4(shade(n, world.xyz, aColour.rgb), aColour.a);
  gl_Position = uViewProj * world;
}
)";

const char* kMeshVertexLitFs = R"(
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// One triangle covers the whole screen without a vertex buffer: vertex numbers 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3). vHeight is 0 at the bottom edge and 1 at the top, and its value of 2
// at the third corner lies off screen. With z and w both 1 the depth is exactly the far plane.
const char* kSkyVs = R"(
out float vHeight;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The noise lies between -0.5 and 0.5 and is divided by 255, so it moves a channel by at most half
// of one 8-bit step.
const char* kSkyFs = R"(
precision highp float;
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColour;
void main() {
  // A little ordered noise hides the banding of a long 8-bit gradient.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)) + noise / 255.0;
  fragColour = vec4(c, 1.0);
}
)";

// Builds a square that faces the camera from the camera's own right and up axes. Corners run from
// -1 to 1 and are scaled by half the size, so a particle of size 2 reaches 1 unit to each side of
// its centre.
const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (aCentreSize.w * 0.5);
  vCorner = aCorner;
  vColour = aColour;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shapes the square into a soft disc: opaque up to 0.45 of the half-width, fading to nothing at
// 1.0. The square's corners lie at about 1.41 and are discarded. The colour is brightened by up to
// 1.3 times at the centre.
const char* kParticleFs = R"(
precision mediump float;
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(0.45, 1.0, r);
  if (a <= 0.0) discard;
  fragColour = vec4(vColour.rgb * (1.0 + 0.3 * (1.0 - r)), vColour.a * a);
}
)";

// Positions are in screen pixels with the origin at the bottom left. On a 1920 by 1080 screen
// (0,0) becomes (-1,-1) and (960,540) becomes (0,0).
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aLocalMode;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec3 vLocalMode;
out vec4 vFill;
void main() {
  vUv = aUv;
  vColour = aColour;
  vLocalMode = aLocalMode;
  vFill = aFill;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The UI has three fragment programs, so that a plain image pays for neither the signed
// distance of text nor the cut of a fill (the software renderer runs both sides of a branch).
const char* kUiImageFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTex;
out vec4 fragColour;
void main() { fragColour = texture(uTex, vUv) * vColour; }
)";

// The red channel holds a distance whose outline is at 0.5. fwidth measures how much it changes
// per screen pixel, which keeps the edge about equally soft at different text sizes: a change of
// 0.1 per pixel gives w = 0.07 and a ramp from 0.43 to 0.57. The 0.001 floor keeps the two
// smoothstep edges apart where the distance is flat.
const char* kUiTextFs = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTex;
out vec4 fragColour;
void main() {
  float d = texture(uTex, vUv).r;
  float w = max(fwidth(d), 0.001) * 0.7;
  fragColour = vec4(vColour.rgb, vColour.a * smoothstep(0.5 - w, 0.5 + w, d));
}
)";

// Fills cut the image in its own 0..1 rectangle space: horizontal and vertical from an edge,
// radial around the centre from the origin's side, either way round.
const char* kUiFillFs = R"(
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec3 vLocalMode;
in vec4 vFill;
uniform sampler2D uTex;
out vec4 fragColour;
void main() {
  vec2 local = vLocalMode.xy;
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method == 1) {
    float t = origin == 0 ? local.x : 1.0 - local.x;
    if (t > amount) discard;
  } else if (method == 2) {
    float t = origin == 0 ? local.y : 1.0 - local.y;
    if (t > amount) discard;
  } else if (method == 3 && amount < 1.0) {
    if (amount <= 0.0) discard;
    vec2 p = local - 0.5;
    float start = origin == 0 ? -1.5707963 : origin == 1 ? 0.0 : origin == 2 ? 1.5707963 : 3.1415927;
    float a = atan(p.y, p.x);
    float d = vFill.w > 0.5 ? start - a : a - start;
    d = mod(d + 12.566371, 6.2831853);
    if (d > amount * 6.2831853) discard;
  }
  vec4 t = texture(uTex, vUv);
  if (vLocalMode.z > 0.5) {
    float w = max(fwidth(t.r), 0.001) * 0.7;
    float a = smoothstep(0.5 - w, 0.5 + w, t.r);
    fragColour = vec4(vColour.rgb, vColour.a * a);
  } else {
    fragColour = t * vColour;
  }
  if (fragColour.a <= 0.0) discard;
}
)";

// Line ends arrive in world space already, so there is no model matrix.
const char* kLineVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLineFs = R"(
precision mediump float;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// A stage from its parts; the version line and the fragment stage's precision come first.
GLuint compile(GLenum type, std::initializer_list<const char*> parts, std::string& error) {
  // GLSL wants the version directive before anything else, so it has to be the first string;
  // glShaderSource joins the strings in order. Vertex shaders have a default float precision in ES
  // 3.0 and fragment shaders do not.
  std::vector<const char*> sources{
      type == GL_VERTEX_SHADER ? "#version 300 es\n" : "#version 300 es\nprecision highp float;\n"};
  sources.insert(sources.end(), parts.begin(), parts.end());
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    // The log has to be fetched before the shader is deleted. Callers get 0, which GL does not use
    // as a shader name.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compiles both stages and joins them into a program. On failure it returns 0 with the reason in
// error, and whatever was created on the way has been deleted.
GLuint link(std::initializer_list<const char*> vs, std::initializer_list<const char*> fs,
            std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: GL keeps it until the program goes, so callers have
  // just the program to own.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The programs, each built on first use (a driver that compiles in software spends tens of
// milliseconds on each, and the first frame needs only the sky and the UI).
enum class ProgramId {
  Sky,
  UiImage,
  UiText,
  MeshVertexLit,
  MeshPixelLit,
  Particle,
  Line,
  UiFill,
  // Stays last, since its value sizes the program arrays. A new program goes before it and also
  // needs a case in buildProgram and an entry at the same position in programName.
  Count
};
constexpr int kProgramCount = static_cast<int>(ProgramId::Count);

// Lists the source parts of each program. The order within a list matters, because shade and the
// attributes must be declared before the main that uses them.
GLuint buildProgram(ProgramId id, std::string& error) {
  switch (id) {
    case ProgramId::Sky: return link({kSkyVs}, {kSkyFs}, error);
    case ProgramId::UiImage: return link({kUiVs}, {kUiImageFs}, error);
    case ProgramId::UiText: return link({kUiVs}, {kUiTextFs}, error);
    case ProgramId::UiFill: return link({kUiVs}, {kUiFillFs}, error);
    // The two mesh programs differ in the stage that receives kLighting: the vertex stage here,
    // the fragment stage in the next case. The uniform names are the same in both, so
    // setLightUniforms serves either.
    case ProgramId::MeshVertexLit:
      return link({kMeshAttributes, kLighting, kMeshVertexLitVs}, {kMeshVertexLitFs}, error);
    case ProgramId::MeshPixelLit:
      return link({kMeshAttributes, kMeshPixelLitVs}, {kLighting, kMeshPixelLitFs}, error);
    case ProgramId::Particle: return link({kParticleVs}, {kParticleFs}, error);
    case ProgramId::Line: return link({kLineVs}, {kLineFs}, error);
    case ProgramId::Count: break;
  }
  return 0;
}

const char* programName(ProgramId id) {
  // Indexed by the enum's value, so the order must follow ProgramId.
  static const char* const names[] = {
      "sky",      "ui image", "ui text", "mesh (per-vertex)", "mesh (per-pixel)",
      "particle", "line",     "ui fill"};
  return names[static_cast<int>(id)];
}

// One mesh draw as the GPU reads it: 16 + 4 + 9 = 29 floats, 116 bytes, without padding.
// bindInstances describes this layout to GL through offsetof and the stride.
struct MeshInstance {
  float model[16];
  float colour[4];
  float normal[9];
};
constexpr GLsizei kInstanceStride = sizeof(MeshInstance);

struct ParticleInstance {
  float centreSize[4];
  float colour[4];
};

// One corner of a UI quad, 15 floats. localMode holds the position inside the element's rectangle
// from 0 to 1, then 1 for text or 0 for an image; fill holds method, amount, origin and clockwise
// flag. Flags travel as floats so that one buffer serves the three UI programs.
struct UiVertex {
  float pos[2];
  float uv[2];
  float colour[4];
  float localMode[3];
  float fill[4];
};

struct LineVertex {
  float pos[3];
  float colour[4];
};

// With a buffer bound, glVertexAttribPointer takes a byte offset disguised as a pointer.
void* offsetOf(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Draws a white disc with an antialiased rim; coverage falls from 1 to 0 over the last pixel of
// the radius. For size 128 the centre is 64, and the pixel at x 0, y 64 lies 63.502 from it, which
// gives 0.498 and an alpha of 127.
Bitmap makeCircle(int size) {
  Bitmap img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const float c = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = glm::length(
          glm::vec2(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c));
      const float a = glm::clamp(c - d, 0.0f, 1.0f);
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      // The colour stays white outside the disc too, so that filtering across the rim blends alpha
      // only and does not pull in a dark edge.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  return img;
}

}  // namespace

// Holds the GL objects, the caches and the passes. Nearly every method issues GL calls, so the
// context that init ran with has to be current, also on destruction.
struct Renderer::Impl {
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    bool faceted =
        false;  // every triangle's three normals are its face's: lit per vertex when small
    float longestEdge = 0;  // of its triangles, in the mesh's own units
  };
  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
  };
  // A run of consecutive vertices in uiVertices that share program and texture, drawn with one
  // call.
  struct UiBatch {
    ProgramId program;
    GLuint texture;
    GLint first;
    GLsizei count;
  };

  // Set at the very end of init. Until then render, registerTexture, loadDefaultFont and
  // buildPrograms do nothing.
  bool ready = false;
  GLuint programs[kProgramCount] = {};
  // Remembers a refused program, so that it is neither compiled nor logged again each frame.
  bool programFailed[kProgramCount] = {};
  GLuint emptyVao = 0;
  GLuint instanceBuffer = 0;
  GLuint particleVao = 0, particleCorners = 0, particleBuffer = 0;
  GLuint uiVao = 0, uiBuffer = 0;
  GLuint lineVao = 0, lineBuffer = 0;
  GLuint fontTexture = 0;
  // The atlas version last uploaded; -1 stands for none yet.
  int fontVersion = -1;
  // Indexed by mesh handle. A slot whose vao is 0 has not been uploaded.
  std::vector<GpuMesh> gpuMeshes;
  std::unordered_map<std::string, Texture> textures;
  // Names that could not be loaded. Without this set a missing sprite would go back to the disk
  // and the log on every frame that draws it.
  std::unordered_set<std::string> missingTextures;
  Font font;
  Stats stats;
  Renderer::TextureProvider provider;

  // Per-frame scratch, kept to avoid reallocating every frame.
  std::vector<MeshInstance> instances;
  std::vector<ParticleInstance> particleData;
  std::vector<UiVertex> uiVertices;
  std::vector<UiBatch> uiBatches;
  std::vector<LineVertex> lineVertices;
  std::vector<MeshDraw> detailed;       // the frame's mesh draws with the level of detail chosen
  std::vector<std::uint8_t> vertexLit;  // per draw of `detailed`: lit per vertex
  std::vector<float> depthOf;           // per draw of `detailed`: distance from the eye
  std::vector<std::size_t>
      order;  // mesh draws: opaque ones by program and mesh, then translucent far to near
  std::vector<std::size_t> translucent;
  // Where the opaque part of order ends and the translucent part begins. drawMeshes sets it, and
  // drawTranslucentMeshes uses it later in the same frame.
  std::size_t opaqueCount = 0;

  // The library the GPU copies were made from: a window can outlive an engine, and the next
  // engine's library hands out the same handles for other meshes.
  uint64_t meshLibrarySerial = 0;

  void dropGpuMeshes() {
    // Slots that were never uploaded hold zeros, which the glDelete calls ignore.
    for (auto& m : gpuMeshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    gpuMeshes.clear();
  }

  // The running engine's meshes, or null (the window's warm-up frame comes before the engine).
  const MeshLibrary* meshLibrary() {
    const MeshLibrary* lib = MeshLibrary::current();
    // The serial tells libraries apart where handles cannot. A null library leaves the old copies
    // in place; they are dropped when a library with another serial turns up.
    if (lib && lib->serial() != meshLibrarySerial) {
      dropGpuMeshes();
      meshLibrarySerial = lib->serial();
    }
    return lib;
  }

  ~Impl() {
    // Without a finished init there may be no context to call into.
    if (!ready) return;
    dropGpuMeshes();
    for (auto& [name, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &fontTexture);
    GLuint buffers[] = {instanceBuffer, particleCorners, particleBuffer, uiBuffer, lineBuffer};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {emptyVao, particleVao, uiVao, lineVao};
    glDeleteVertexArrays(4, vaos);
    for (GLuint p : programs)
      if (p) glDeleteProgram(p);
  }

  GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

  // The program, built now if this is its first use; 0 (logged once) when the driver refuses it.
  GLuint program(ProgramId id, std::string* error = nullptr) {
    const int i = static_cast<int>(id);
    // A failed program has 0 in its slot, so this one return serves both the built and the refused
    // case.
    if (programs[i] || programFailed[i]) return programs[i];
    std::string err;
    programs[i] = buildProgram(id, err);
    if (!programs[i]) {
      programFailed[i] = true;
      logError("Renderer: {} program: {}", programName(id), err);
      if (error) *error = std::string(programName(id)) + " " + err;
    }
    return programs[i];
  }

  // Returns the GPU copy of a mesh, uploading it on first use, or null for a handle of 0 or less,
  // a missing library or invalid data. The pointer goes into gpuMeshes, which a later call may
  // grow, so it should not be held across another call.
  const GpuMesh* mesh(MeshHandle handle) {
    if (handle <= 0) return nullptr;
    const MeshLibrary* lib = meshLibrary();
    if (!lib) return nullptr;
    if (handle >= static_cast<int>(gpuMeshes.size())) gpuMeshes.resize(handle + 1);
    // The slot is looked up after the resize, which may have moved the vector. meshLibrary() has
    // also run by now, so an entry found here belongs to the current library.
    GpuMesh& g = gpuMeshes[handle];
    if (g.vao) return &g;
    const MeshData* data = lib->get(handle);
    if (!data || !data->valid()) return nullptr;
    std::vector<float> interleaved;
    interleaved.reserve(data->positions.size() * 6);
    for (std::size_t i = 0; i < data->positions.size(); ++i) {
      const glm::vec3 p = data->positions[i];
      // A mesh without normals is lit as if it faced straight up.
      const glm::vec3 n = data->normals.empty() ? glm::vec3(0, 1, 0) : data->normals[i];
      interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), offsetOf(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), offsetOf(3 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, unlike the array buffer binding, so
    // it is made while g.vao is bound and stays with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    // The instance attributes are only enabled here, with a divisor of 1 so that they step per
    // instance. Their buffer and offsets change with each draw and come from bindInstances, which
    // must run before the mesh is drawn.
    for (GLuint a = 2; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(data->indices.size());
    g.faceted = true;
    g.longestEdge = 0.0f;
    // Measures the longest edge and tests for flat faces, one triangle at a time; one or two
    // leftover indices at the end are ignored.
    for (std::size_t t = 0; t + 2 < data->indices.size(); t += 3) {
      const std::uint32_t a = data->indices[t], b = data->indices[t + 1], c = data->indices[t + 2];
      const glm::vec3 pa = data->positions[a], pb = data->positions[b], pc = data->positions[c];
      g.longestEdge = std::max(
          {g.longestEdge, glm::length(pb - pa), glm::length(pc - pb), glm::length(pa - pc)});
      if (!data->normals.empty()) {
        const glm::vec3 na = data->normals[a];
        const glm::vec3 nb = data->normals[b], nc = data->normals[c];
        const float la = glm::length(na);
        // Compares cosines without normalising first: the product of the lengths moves to the
        // right side. 0.9999 allows about 0.8 degrees between two normals. One triangle over that
        // makes the whole mesh count as round.
        if (glm::dot(na, nb) < 0.9999f * la * glm::length(nb) ||
            glm::dot(na, nc) < 0.9999f * la * glm::length(nc))
          g.faceted = false;
      }
    }
    return &g;
  }

  // Points the per-instance attributes of the bound mesh VAO at the instance at `first`.
  void bindInstances(std::size_t first) {
    // glVertexAttribPointer records the buffer bound at that moment, so the binding comes first.
    // ES 3.0 has no draw call that starts at a given instance; moving the offsets does that job.
    // For first = 3 the attributes start at byte 3 * 116 = 348.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            offsetOf(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          offsetOf(base + offsetof(MeshInstance, colour)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(
          7 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
          offsetOf(base + offsetof(MeshInstance, normal) + c * 3 * sizeof(float)));
  }

  // Creates a texture and leaves it bound. A smooth one gets a chain of halved levels and linear
  // filtering, a plain one a single level and nearest filtering. The caller owns the returned
  // name.
  GLuint uploadTexture(const Bitmap& image, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    // The mip levels are made here rather than by glGenerateMipmap: the software renderer
    // compiles a blit shader for that on first use of each size class, all of it before the
    // first frame (docs/rendering.md), and the UI's sprites are small enough to halve at once.
    GLint levels = 1;
    if (smooth) {
      Bitmap level = halfSize(image);
      for (; !level.empty(); level = halfSize(level), ++levels)
        glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
    // Tells GL where the chain ends. Mipmap filtering needs the levels up to this limit to be
    // present, or the texture counts as incomplete and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
  }

  // Stores an image under a name, replacing an earlier one and freeing its GL texture. Taking the
  // name out of missingTextures lets a sprite that failed before be found now.
  void setTexture(const std::string& name, const Bitmap& image) {
    auto it = textures.find(name);
    if (it != textures.end()) glDeleteTextures(1, &it->second.id);
    textures[name] = Texture{uploadTexture(image, true), image.width, image.height};
    missingTextures.erase(name);
  }

  // Finds a sprite by name, loading it on first use. An empty name or one that cannot be loaded
  // gives the white texture, so the element is drawn as a rectangle in its own colour.
  GLuint texture(const std::string& name) {
    if (name.empty()) return textures["white"].id;
    auto it = textures.find(name);
    if (it != textures.end()) return it->second.id;
    if (missingTextures.count(name)) return textures["white"].id;
    // The provider (in-memory sprites) first, then content paths, then the name as a path.
    Bitmap img;
    // An absolute path is not joined to the content root; it is tried only as it stands.
    const bool absolute = name.front() == '/';
    // An answer from the provider counts only if it also filled in an image; otherwise the search
    // goes on to the files.
    const bool provided = provider && provider(name, img) && !img.empty();
    if (!provided && !(!absolute && loadBitmap(Content::root() + "/" + name, img)) &&
        !loadBitmap(name, img)) {
      logError("Sprite '{}' not found or not a PNG; drawing it as a plain rectangle", name);
      missingTextures.insert(name);
      return textures["white"].id;
    }
    setTexture(name, img);
    return textures[name].id;
  }

  void syncFontTexture() {
    // Laying out text can add glyphs and raise the version. The upload replaces the whole atlas,
    // so it is skipped while the version stands still.
    if (fontVersion == font.atlasVersion()) return;
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // The atlas has one byte per pixel and its rows follow each other without padding, which GL's
    // default row alignment of 4 does not promise to accept for every width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas().data());
    fontVersion = font.atlasVersion();
  }

  // Drawn after the opaque meshes at the far plane, so the depth test skips the pixels they
  // already cover: the software renderer pays for each shaded pixel.
  void drawSky(const RenderFrame& frame) {
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value of 1.0, so a strict less-than test would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    const GLuint p = program(ProgramId::Sky);
    if (!p) return;
    glUseProgram(p);
    glUniform3fv(uniform(p, "uTop"), 1, glm::value_ptr(glm::vec3(frame.sky.top)));
    glUniform3fv(uniform(p, "uBottom"), 1, glm::value_ptr(glm::vec3(frame.sky.bottom)));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
  }

  // Meshes whose bounding sphere is smaller than this on screen (radius, pixels) are drawn
  // with the coarse version of their primitive.
  static constexpr float kLowDetailRadiusPx = 48.0f;
  // A flat-faced draw is lit per vertex while its longest edge spans less than this much of its
  // distance from the eye (radians, about 11 degrees): the highlight then moves so little across
  // a face that interpolating it is off by about one step of an 8-bit colour. The wall's 2-unit
  // panels at the game's 15-20 units qualify; the hall's large walls and floors do not.
  static constexpr float kVertexLitMaxAngle = 0.3f;
  // A round mesh is lit per vertex when its triangles are this small on screen (longest edge,
  // pixels): a hold or a bolt, whose highlight is then a pixel or two either way.
  static constexpr float kVertexLitMaxEdgePx = 12.0f;

  // Fills detailed and vertexLit, both indexed like frame.meshes, and runs before drawMeshes,
  // which reads them. Without a library the draws are copied unchanged and marked per pixel;
  // drawMeshes then leaves them out because mesh() returns null.
  void chooseDetail(const RenderFrame& frame, float viewportHeight) {
    const MeshLibrary* library = meshLibrary();
    detailed = frame.meshes;
    vertexLit.assign(frame.meshes.size(), 0);
    if (!library) return;
    const MeshLibrary& lib = *library;
    const glm::vec3 eye = frame.camera.position, fwd = camera_math::forward(frame.camera);
    // The pixels that one unit covers at a depth of one unit. With a height of 1080 and a field of
    // view of 60 degrees it is 540 / tan(30), about 935; dividing by the depth gives the size
    // further away.
    const float pxPerUnitAtOne =
        viewportHeight * 0.5f / glm::tan(glm::radians(frame.camera.fieldOfView) * 0.5f);
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
      const MeshDraw& d = frame.meshes[i];
      const glm::mat3 m(d.model);
      // The longest axis of the model matrix, so a mesh stretched in one direction is judged by
      // its largest extent.
      const float scale =
          glm::max(glm::length(m[0]), glm::max(glm::length(m[1]), glm::length(m[2])));
      const float depth = glm::dot(glm::vec3(d.model[3]) - eye, fwd);
      const MeshHandle low = lib.lowDetail(d.mesh);
      if (low != d.mesh) {
        // With the 935 from above, a bounding radius of 0.5 at depth 10 covers about 47 pixels,
        // just under the limit of 48, and takes the coarse version. A centre at or behind the eye
        // counts as 0 and takes it too.
        const float radiusPx =
            depth > 1e-3f ? lib.boundingRadius(d.mesh) * scale * pxPerUnitAtOne / depth : 0.0f;
        if (radiusPx < kLowDetailRadiusPx) detailed[i].mesh = low;
      }
      // Looked up after the level of detail is settled, because the coarse version has its own
      // edges and its own faceted flag.
      const GpuMesh* g = mesh(detailed[i].mesh);
      if (!g) continue;
      const float edge = g->longestEdge * scale;
      if (g->faceted) {
        // Measured to the near side of the bounding sphere, not to its centre. When the eye is
        // inside the sphere this is negative and the draw is lit per pixel.
        const float distance =
            glm::length(glm::vec3(d.model[3]) - eye) - lib.boundingRadius(detailed[i].mesh) * scale;
        vertexLit[i] = distance > 1e-3f && edge < kVertexLitMaxAngle * distance;
      } else {
        // With 935 pixels per unit at depth one, an edge of 0.1 at depth 10 covers 9.4 pixels and
        // passes the limit of 12; at depth 5 it covers 18.7 and does not.
        vertexLit[i] = depth > 1e-3f && edge * pxPerUnitAtOne / depth < kVertexLitMaxEdgePx;
      }
    }
  }

  ProgramId meshProgramOf(std::size_t draw) const {
    return vertexLit[draw] ? ProgramId::MeshVertexLit : ProgramId::MeshPixelLit;
  }

  void setLightUniforms(GLuint p, const RenderFrame& frame, const glm::mat4& viewProj) {
    glUseProgram(p);
    glUniformMatrix4fv(uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const auto& l = frame.light;
    // shade negates this vector, so it is the direction the light travels in. One too short to
    // normalise becomes light from straight above.
    const glm::vec3 dir =
        glm::length(l.direction) > 1e-6f ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(uniform(p, "uLightDir"), 1, glm::value_ptr(dir));
    glUniform3fv(uniform(p, "uLightColour"), 1, glm::value_ptr(l.colour));
    glUniform3fv(uniform(p, "uAmbientSky"), 1, glm::value_ptr(l.ambientSky));
    glUniform3fv(uniform(p, "uAmbientGround"), 1, glm::value_ptr(l.ambientGround));
    glUniform1f(uniform(p, "uRim"), l.rim);
    glUniform3fv(uniform(p, "uCameraPos"), 1, glm::value_ptr(frame.camera.position));
    // Fog takes the colour of the sky's lower end, which lets far shapes fade into the horizon.
    glUniform3fv(uniform(p, "uFogColour"), 1, glm::value_ptr(glm::vec3(frame.sky.bottom)));
    glUniform2f(uniform(p, "uFog"), frame.sky.fogStart, frame.sky.fogEnd);
  }

  void drawMeshes(const RenderFrame& frame, const glm::mat4& viewProj) {
    const auto& draws = detailed;
    // Cleared before the early return below, since drawTranslucentMeshes reads order and
    // opaqueCount afterwards and would otherwise repeat the last frame's draws.
    order.clear();
    translucent.clear();
    opaqueCount = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
      // Draws with no alpha or no usable mesh are left out here, which lets drawMeshRange use the
      // result of mesh() without a null check. An alpha of 0.999 or more counts as opaque.
      if (draws[i].colour.w <= 0.0f || !mesh(draws[i].mesh)) continue;
      (draws[i].colour.w < 0.999f ? translucent : order).push_back(i);
    }
    if (order.empty() && translucent.empty()) return;
    // Opaque draws: the per-vertex ones first (mostly the wall's panels, in front of the large
    // faces behind them), grouped by mesh for instancing, each group near to far, so that the
    // depth test turns hidden pixels away before they are shaded. Translucent ones after, far
    // to near.
    const glm::vec3 eye = frame.camera.position;
    depthOf.resize(draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i)
      depthOf[i] = glm::length(glm::vec3(draws[i].model[3]) - eye);
    // The program and mesh keys put equal draws side by side, which is what drawMeshRange needs to
    // merge them. The index breaks the remaining ties, so equal draws keep the same order from
    // frame to frame.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (vertexLit[a] != vertexLit[b]) return vertexLit[a] > vertexLit[b];
      if (draws[a].mesh != draws[b].mesh) return draws[a].mesh < draws[b].mesh;
      if (depthOf[a] != depthOf[b]) return depthOf[a] < depthOf[b];
      return a < b;
    });
    std::sort(translucent.begin(), translucent.end(), [&](std::size_t a, std::size_t b) {
      if (depthOf[a] != depthOf[b]) return depthOf[a] > depthOf[b];
      return a < b;
    });
    order.insert(order.end(), translucent.begin(), translucent.end());
    stats.meshes = static_cast<int>(order.size());

    // Instance k belongs to draw order[k], translucent ones included. One upload thus serves both
    // mesh passes, and a position in order is also a position in the buffer.
    instances.resize(order.size());
    bool used[2] = {false, false};
    for (std::size_t k = 0; k < order.size(); ++k) {
      const MeshDraw& d = draws[order[k]];
      MeshInstance& inst = instances[k];
      std::copy_n(glm::value_ptr(d.model), 16, inst.model);
      std::copy_n(glm::value_ptr(d.colour), 4, inst.colour);
      // The inverse transpose keeps normals perpendicular under uneven scaling. A model stretched
      // by 2 along x scales the x part of its normals by 0.5. The shaders normalise the length.
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
      std::copy_n(glm::value_ptr(n), 9, inst.normal);
      used[vertexLit[order[k]] ? 0 : 1] = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
    // Uniforms stay with a program until they are set again, so setting them once here also covers
    // the translucent pass. Only the programs this frame uses are touched, which leaves the others
    // unbuilt.
    if (used[0])
      if (GLuint p = program(ProgramId::MeshVertexLit)) setLightUniforms(p, frame, viewProj);
    if (used[1])
      if (GLuint p = program(ProgramId::MeshPixelLit)) setLightUniforms(p, frame, viewProj);

    opaqueCount = order.size() - translucent.size();
    drawMeshRange(draws, 0, opaqueCount, false);
  }

  // Opaque draws are runs of one mesh and program drawn instanced; translucent ones go one by
  // one so that their far-to-near order holds.
  void drawMeshRange(const std::vector<MeshDraw>& draws, std::size_t from, std::size_t to,
                     bool blended) {
    if (from >= to) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Translucent meshes are tested against depth but do not write it, so they cannot hide what is
    // drawn behind them later.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the view mirrors (see camera_math.h)
    if (blended) {
      glEnable(GL_BLEND);
      // Colour is blended by the source alpha, while alpha itself uses a factor of one, so the
      // target's coverage adds up instead of being multiplied by the source alpha twice.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    std::size_t k = from;
    while (k < to) {
      const std::size_t first = order[k];
      std::size_t end = k + 1;
      // Extends the run while mesh and program stay the same. Meshes 4, 4, 4, 7 with one program
      // give a run of three instances and a run of one.
      if (!blended)
        while (end < to && draws[order[end]].mesh == draws[first].mesh &&
               vertexLit[order[end]] == vertexLit[first])
          ++end;
      const GLuint p = program(meshProgramOf(first));
      if (p) {
        const GpuMesh* g = mesh(draws[first].mesh);
        glUseProgram(p);
        glBindVertexArray(g->vao);
        bindInstances(k);
        glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - k));
        ++stats.drawCalls;
      }
      // Moves past the run even when its program could not be built; those meshes are missing from
      // the picture and the loop still ends.
      k = end;
    }
    // Culling is switched off again because the sky, particle and UI passes do not set it
    // themselves.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  }

  void drawTranslucentMeshes() { drawMeshRange(detailed, opaqueCount, order.size(), true); }

  void drawLines(const RenderFrame& frame, const glm::mat4& viewProj) {
    if (frame.debugLines.empty()) return;
    // Each line becomes two vertices with the same colour, and GL_LINES reads them in pairs.
    lineVertices.clear();
    for (const auto& l : frame.debugLines) {
      lineVertices.push_back(
          {{l.from.x, l.from.y, l.from.z}, {l.color.x, l.color.y, l.color.z, l.color.w}});
      lineVertices.push_back(
          {{l.to.x, l.to.y, l.to.z}, {l.color.x, l.color.y, l.color.z, l.color.w}});
    }
    const GLuint p = program(ProgramId::Line);
    if (!p) return;
    glUseProgram(p);
    glUniformMatrix4fv(uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices.size() * sizeof(LineVertex)),
                 lineVertices.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices.size()));
    ++stats.drawCalls;
  }

  // Draws the particles as instances of one four-corner strip, in the order the frame lists them.
  // Those without alpha or size are dropped first and are not counted in the stats.
  void drawParticles(const RenderFrame& frame, const glm::mat4& viewProj) {
    stats.particles = 0;
    if (frame.particles.empty()) return;
    particleData.clear();
    for (const auto& p : frame.particles) {
      if (p.colour.w <= 0.0f || p.size <= 0.0f) continue;
      particleData.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                              {p.colour.x, p.colour.y, p.colour.z, p.colour.w}});
    }
    if (particleData.empty()) return;
    const GLuint p = program(ProgramId::Particle);
    if (!p) return;
    glUseProgram(p);
    glUniformMatrix4fv(uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // The camera's rotation applied to the x and y axes; together they span the plane the squares
    // lie in.
    glUniform3fv(uniform(p, "uRight"), 1,
                 glm::value_ptr(frame.camera.rotation * glm::vec3(1, 0, 0)));
    glUniform3fv(uniform(p, "uUp"), 1, glm::value_ptr(frame.camera.rotation * glm::vec3(0, 1, 0)));
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particleData.size() * sizeof(ParticleInstance)),
                 particleData.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Depth writes are off so that overlapping particles blend instead of cutting each other out
    // along their square outlines. Meshes in front still hide them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData.size()));
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.particles = static_cast<int>(particleData.size());
  }

  void pushQuad(const std::array<glm::vec2, 4>& c, glm::vec2 uv0, glm::vec2 uv1, glm::vec2 local0,
                glm::vec2 local1, const glm::vec4& colour, const glm::vec4& fill, float mode) {
    // Corners bottom-left, top-left, top-right, bottom-right.
    const glm::vec2 uvs[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
    const glm::vec2 locals[4] = {local0, {local0.x, local1.y}, local1, {local1.x, local0.y}};
    // Two triangles that share the diagonal from corner 0 to corner 2. The corners are written out
    // six times because the UI is drawn without an index buffer.
    for (int i : {0, 1, 2, 0, 2, 3}) {
      uiVertices.push_back({{c[i].x, c[i].y},
                            {uvs[i].x, uvs[i].y},
                            {colour.x, colour.y, colour.z, colour.w},
                            {locals[i].x, locals[i].y, mode},
                            {fill.x, fill.y, fill.z, fill.w}});
    }
  }

  // Nine quads: the corners keep the sprite's border unstretched (at sliceScale screen pixels
  // per sprite pixel), edges stretch one way, the middle both.
  void pushSliced(const UiDraw& d, glm::vec2 texSize, const glm::vec4& fill) {
    // The rectangle's own axes come from its corners: bottom-left to bottom-right is x,
    // bottom-left to top-left is y. Working along them keeps the slices right when the element is
    // rotated.
    const glm::vec2 origin = d.corners[0];
    const glm::vec2 ex = d.corners[3] - d.corners[0], ey = d.corners[1] - d.corners[0];
    const glm::vec2 size(glm::length(ex), glm::length(ey));
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const glm::vec2 ux = ex / size.x, uy = ey / size.y;
    glm::vec4 b = d.sliceBorder * d.sliceScale;  // left, bottom, right, top in screen pixels
    // Borders wider than the rectangle shrink together, as far as needed.
    const float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    const float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    b.x *= kx;
    b.z *= kx;
    b.y *= ky;
    b.w *= ky;
    const float xs[4] = {0.0f, b.x, size.x - b.z, size.x};
    const float ys[4] = {0.0f, b.y, size.y - b.w, size.y};
    // Texture positions use the border as given, without sliceScale: a left border of 8 in a
    // sprite 32 wide ends at 0.25, however wide it is on screen.
    const float us[4] = {0.0f, d.sliceBorder.x / texSize.x, 1.0f - d.sliceBorder.z / texSize.x,
                         1.0f};
    const float vs[4] = {0.0f, d.sliceBorder.y / texSize.y, 1.0f - d.sliceBorder.w / texSize.y,
                         1.0f};
    auto at = [&](float x, float y) { return origin + ux * x + uy * y; };
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Leaves out a column or row without extent, such as the side of a border that is 0.
        if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
        // The local coordinates span the whole element, not the single slice, so a fill cuts
        // across all nine quads as one shape.
        pushQuad({at(xs[i], ys[j]), at(xs[i], ys[j + 1]), at(xs[i + 1], ys[j + 1]),
                  at(xs[i + 1], ys[j])},
                 {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, {xs[i] / size.x, ys[j] / size.y},
                 {xs[i + 1] / size.x, ys[j + 1] / size.y}, d.colour, fill, 0.0f);
        ++stats.uiQuads;
      }
  }

  // Adds the vertices pushed since firstVertex to the batch list. Nothing is added when no quad
  // came out, for instance for text without visible glyphs.
  void addBatch(ProgramId program, GLuint tex, std::size_t firstVertex) {
    const auto count = static_cast<GLsizei>(uiVertices.size() - firstVertex);
    if (count == 0) return;
    // Only the last batch is extended. Joining an earlier one would save a call but change the
    // painting order, which decides what overlaps what in the UI.
    if (!uiBatches.empty() && uiBatches.back().program == program &&
        uiBatches.back().texture == tex &&
        uiBatches.back().first + uiBatches.back().count == static_cast<GLint>(firstVertex)) {
      uiBatches.back().count += count;
    } else {
      uiBatches.push_back({program, tex, static_cast<GLint>(firstVertex), count});
    }
  }

  // Builds the vertices and batches for the whole UI first, then uploads once and draws batch by
  // batch. Elements are painted in the order the frame lists them, later ones on top.
  void drawUi(const RenderFrame& frame, glm::ivec2 size) {
    stats.uiQuads = 0;
    if (frame.ui.empty()) return;
    uiVertices.clear();
    uiBatches.clear();
    for (const UiDraw& d : frame.ui) {
      if (d.colour.w <= 0.0f) continue;
      const std::size_t first = uiVertices.size();
      if (d.isText) {
        if (!font.loaded() || d.text.empty()) continue;
        const glm::vec2 ex = d.corners[3] - d.corners[0], ey = d.corners[1] - d.corners[0];
        const glm::vec2 rectSize(glm::length(ex), glm::length(ey));
        if (rectSize.x <= 0.0f || rectSize.y <= 0.0f || d.textScaleY <= 0.0f) continue;
        const glm::vec2 ux = ex / rectSize.x, uy = ey / rectSize.y;
        // Laid out in the unsquashed rectangle, then flattened with it.
        const float sy = d.textScaleY;
        // With a vertical scale of 0.5, a rectangle 50 high is laid out as 100 high, and the
        // glyphs' y is then multiplied by 0.5. Wrapping and alignment thus work as if the text
        // were not flattened.
        const auto glyphs =
            font.layout(d.text, d.fontSize, {rectSize.x, rectSize.y / sy}, d.alignH, d.alignV);
        for (const auto& g : glyphs) {
          auto at = [&](glm::vec2 p) { return d.corners[0] + ux * p.x + uy * (p.y * sy); };
          pushQuad({at(g.min), at({g.min.x, g.max.y}), at(g.max), at({g.max.x, g.min.y})}, g.uv0,
                   g.uv1, {0, 0}, {1, 1}, d.colour, glm::vec4(0.0f), 1.0f);
        }
        stats.uiQuads += static_cast<int>(glyphs.size());
        // Batches keep the texture's name, not its contents, so the atlas may still be uploaded
        // again before they are drawn.
        addBatch(ProgramId::UiText, fontTexture, first);
      } else {
        // Packed in the order kUiFillFs unpacks it. The shader tells the methods apart by the
        // numbers 1, 2 and 3, so FillMethod's values are tied to it.
        const glm::vec4 fill(static_cast<float>(d.fill), glm::clamp(d.fillAmount, 0.0f, 1.0f),
                             static_cast<float>(d.fillOrigin), d.fillClockwise ? 1.0f : 0.0f);
        if (d.fill != FillMethod::None && d.fillAmount <= 0.0f) continue;
        const GLuint tex = texture(d.sprite);
        // Searched after texture() has run, because loading inserts the sprite and may invalidate
        // iterators. A sprite that failed to load is not found and is drawn unsliced.
        const auto it = d.sprite.empty() ? textures.end() : textures.find(d.sprite);
        const bool sliced = glm::any(glm::greaterThan(d.sliceBorder, glm::vec4(0.0f))) &&
                            it != textures.end() && it->second.width > 0 && it->second.height > 0;
        if (sliced) {
          pushSliced(d,
                     glm::vec2(static_cast<float>(it->second.width),
                               static_cast<float>(it->second.height)),
                     fill);
        } else {
          pushQuad(d.corners, {0, 0}, {1, 1}, {0, 0}, {1, 1}, d.colour, fill, 0.0f);
          ++stats.uiQuads;
        }
        // A fill that cuts nothing (horizontal or vertical at its full amount) is a plain image.
        const bool cuts = d.fill != FillMethod::None && d.fillAmount < 1.0f;
        addBatch(cuts ? ProgramId::UiFill : ProgramId::UiImage, tex, first);
      }
    }
    // Text may have added glyphs to the atlas while laying out.
    syncFontTexture();
    // Checked after the font upload, so glyphs added by this layout reach the GPU either way.
    if (uiVertices.empty()) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                 uiVertices.data(), GL_STREAM_DRAW);
    // The UI ignores depth and covers the scene; its order comes from the batches alone.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    GLuint current = 0;
    for (const auto& b : uiBatches) {
      const GLuint p = program(b.program);
      if (!p) continue;
      // Neighbouring batches often share a program, so its uniforms are set only when it changes
      // within this pass.
      if (p != current) {
        glUseProgram(p);
        glUniform2f(uniform(p, "uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
        glUniform1i(uniform(p, "uTex"), 0);
        current = p;
      }
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
  }
};

Renderer::Renderer() : m_Impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete; unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

Font& Renderer::font() { return m_Impl->font; }
const Renderer::Stats& Renderer::stats() const { return m_Impl->stats; }

// Creates what the first frame needs: three programs, the vertex arrays and buffers, and two
// built-in textures. Returns false with a logged reason when there is no context or one of the
// programs fails.
bool Renderer::init(std::string* error) {
  Impl& r = *m_Impl;
  std::string err;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    logError("Renderer: {}", what);
    return false;
  };
  // glGetString returns null when no context is current, which catches the mistake before other GL
  // calls are made.
  if (!glGetString(GL_VERSION)) return fail("no current OpenGL ES context");
  // What the first frame draws (the sky behind the boot screen's images and text) is built
  // now; the rest on first use or with the second frame (buildPrograms).
  for (ProgramId id : {ProgramId::Sky, ProgramId::UiImage, ProgramId::UiText})
    if (!r.program(id, &err)) return fail(err);

  // The sky has no attributes. An array with nothing enabled keeps it from picking up those of
  // another pass.
  glGenVertexArrays(1, &r.emptyVao);
  glGenBuffers(1, &r.instanceBuffer);

  glGenVertexArrays(1, &r.particleVao);
  glGenBuffers(1, &r.particleCorners);
  glGenBuffers(1, &r.particleBuffer);
  glBindVertexArray(r.particleVao);
  // Bottom-left, bottom-right, top-left, top-right: the order a four-vertex triangle strip needs
  // to cover the square.
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, r.particleCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), offsetOf(0));
  glBindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), offsetOf(0));
  // Steps once per particle, while the corner attribute keeps its divisor of 0 and runs through
  // the four corners for each.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        offsetOf(offsetof(ParticleInstance, colour)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &r.uiVao);
  glGenBuffers(1, &r.uiBuffer);
  glBindVertexArray(r.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.uiBuffer);
  // The attribute locations below repeat those in kUiVs, and the offsets follow UiVertex; the
  // three change together.
  const GLsizei uiStride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, offsetOf(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, offsetOf(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, offsetOf(offsetof(UiVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, uiStride,
                        offsetOf(offsetof(UiVertex, localMode)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, uiStride, offsetOf(offsetof(UiVertex, fill)));

  glGenVertexArrays(1, &r.lineVao);
  glGenBuffers(1, &r.lineBuffer);
  glBindVertexArray(r.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.lineBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), offsetOf(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        offsetOf(offsetof(LineVertex, colour)));
  glBindVertexArray(0);

  glGenTextures(1, &r.fontTexture);
  glBindTexture(GL_TEXTURE_2D, r.fontTexture);
  // The atlas has no smaller levels, and GL's default minifying filter expects them, so a plain
  // linear filter has to be set for the texture to be usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Serves elements without a sprite and stands in for missing ones: multiplying by white leaves
  // the element's colour as it is.
  Bitmap white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  r.textures["white"] = Impl::Texture{r.uploadTexture(white, false), 1, 1};
  r.setTexture("circle", makeCircle(128));
  r.ready = true;
  return true;
}

void Renderer::loadDefaultFont() {
  Impl& r = *m_Impl;
  if (!r.ready) return;
  if (!r.font.loaded()) r.font.loadDefault();
  r.syncFontTexture();
}

// Ignored for an empty image and before init, when there is no context to upload to; such a call
// has to be repeated later.
void Renderer::registerTexture(const std::string& name, const Bitmap& image) {
  if (image.empty() || !m_Impl->ready) return;
  m_Impl->setTexture(name, image);
}

// Tells whether a texture is loaded now. It does not ask the provider or look for a file, so a
// sprite that would load on its first draw still gives false.
bool Renderer::hasTexture(const std::string& name) const {
  return m_Impl->textures.count(name) != 0;
}

// Textures that are already loaded stay as they are, even if the new provider has another image
// for the name.
void Renderer::setTextureProvider(TextureProvider provider) {
  m_Impl->provider = std::move(provider);
  m_Impl->missingTextures.clear();  // names missing before may be known now
}

// Builds whatever is left, which avoids a pause when a program is first needed. Programs already
// built or refused return at once.
void Renderer::buildPrograms() {
  if (!m_Impl->ready) return;
  for (int i = 0; i < kProgramCount; ++i) m_Impl->program(static_cast<ProgramId>(i));
}

void Renderer::render(const RenderFrame& frame, glm::ivec2 size) {
  Impl& r = *m_Impl;
  // Reset before the early return, so a skipped frame reports zeros and not the previous frame's
  // counts.
  r.stats = Stats{};
  if (!r.ready || size.x <= 0 || size.y <= 0) return;
  glViewport(0, 0, size.x, size.y);
  // glClear obeys the depth mask, and a frame can end with it off, since drawSky switches it off.
  // Colour is not cleared, because the sky fills the pixels the opaque meshes leave.
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const glm::mat4 viewProj =
      camera_math::projectionMatrix(frame.camera, aspect) * camera_math::viewMatrix(frame.camera);
  r.chooseDetail(frame, static_cast<float>(size.y));
  r.drawMeshes(frame, viewProj);
  r.drawSky(frame);
  r.drawTranslucentMeshes();
  r.drawLines(frame, viewProj);
  r.drawParticles(frame, viewProj);
  r.drawUi(frame, size);
  glBindVertexArray(0);
}

// Copies the framebuffer that is currently bound for reading. GL delivers the bottom row first,
// and the image keeps that order. A size without area gives an empty image.
Bitmap Renderer::readPixels(glm::ivec2 size) const {
  Bitmap img;
  if (size.x <= 0 || size.y <= 0) return img;
  img.width = size.x;
  img.height = size.y;
  img.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // Blending leaves varying alpha in the framebuffer; setting it to 255 makes the picture opaque.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace engine
