#pragma once
// A plain description of one frame: everything the renderer draws, with no reference to the
// scene. The scene renderer fills it from components; tests and benchmarks fill it by hand.
#include "engine/physics/physics_types.h"  // DebugLine, shared with the physics debug drawing
#include "engine/render/camera_math.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {

struct SkyGradient {
  glm::vec4 top{0.42f, 0.66f, 0.93f, 1.0f};
  glm::vec4 bottom{0.96f, 0.86f, 0.78f, 1.0f};
  // Distant shapes fade into the lower sky colour between these distances from the camera.
  float fogStart = 40.0f;
  float fogEnd = 160.0f;
};

struct LightSettings {
  glm::vec3 direction{
      0.3f, -0.55f, 0.8f};  // the way the light travels: from above left, behind the default camera
  glm::vec3 colour{1.0f, 0.97f, 0.9f};
  glm::vec3 ambientSky{0.62f, 0.68f, 0.8f};     // ambient from above...
  glm::vec3 ambientGround{0.5f, 0.44f, 0.42f};  // ...and from below
  float rim = 0.25f;  // strength of the bright edge that separates shapes from the sky
};

struct MeshDraw {
  MeshHandle mesh = MeshLibrary::handleOf(MeshKind::Box);
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};
};

struct ParticleDraw {
  glm::vec3 position{0.0f};
  float size = 0.1f;  // world units across
  glm::vec4 colour{1.0f};
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct UiDraw {
  // Pixels, origin bottom-left, in the order bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> corners{};
  glm::vec4 colour{1.0f};
  // Bitmap: a texture name known to the renderer (a file path or a registered name); empty
  // draws a plain colour rectangle.
  std::string sprite;
  FillMethod fill = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  // Sliced sprite: left, bottom, right, top border in sprite pixels that keep their size,
  // drawn at sliceScale screen pixels per sprite pixel (the canvas scale factor). Zero: the
  // sprite stretches over the whole rectangle.
  glm::vec4 sliceBorder{0.0f};
  float sliceScale = 1.0f;
  // Text label: when set, the rectangle holds this text instead of an image.
  bool isText = false;
  std::string text;        // UTF-8, '\n' breaks lines, long lines wrap at the rectangle's width
  float fontSize = 32.0f;  // pixels, across
  // Glyph height over glyph width: a scale on y alone (a squash tween) flattens the text with
  // its rectangle instead of leaving it at full height.
  float textScaleY = 1.0f;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;

  static UiDraw rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, std::string sprite = {});
  static UiDraw label(glm::vec2 min, glm::vec2 max, std::string text, float fontSize,
                      glm::vec4 colour);
};

struct RenderFrame {
  CameraView camera;
  SkyGradient sky;
  LightSettings light;
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  std::vector<UiDraw> ui;  // drawn in list order over the scene
  std::vector<DebugLine> debugLines;
  void clear() {
    meshes.clear();
    particles.clear();
    ui.clear();
    debugLines.clear();
  }
};

inline UiDraw UiDraw::rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, std::string sprite) {
  UiDraw d;
  d.corners = {min, glm::vec2(min.x, max.y), max, glm::vec2(max.x, min.y)};
  d.colour = colour;
  d.sprite = std::move(sprite);
  return d;
}

inline UiDraw UiDraw::label(glm::vec2 min, glm::vec2 max, std::string text, float fontSize,
                            glm::vec4 colour) {
  UiDraw d = rect(min, max, colour);
  d.isText = true;
  d.text = std::move(text);
  d.fontSize = fontSize;
  return d;
}

}  // namespace engine
