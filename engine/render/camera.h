#pragma once
// The rendering camera: a perspective view from its object's transform, looking along the
// transform's forward (+z). Screen points are pixels with the origin at the bottom-left.
// The camera also owns the background: a vertical sky gradient.
#include <memory>
#include "engine/core/component.h"
#include "engine/render/camera_math.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct EnginePart;

class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component)

 public:
  float fieldOfView() const { return m_FieldOfView; }  // vertical, degrees
  void setFieldOfView(float degrees) { m_FieldOfView = degrees; }
  float nearClipPlane() const { return m_Near; }
  void setNearClipPlane(float v) { m_Near = v; }
  float farClipPlane() const { return m_Far; }
  void setFarClipPlane(float v) { m_Far = v; }
  glm::vec4 skyTop() const { return m_SkyTop; }
  glm::vec4 skyBottom() const { return m_SkyBottom; }
  void setSky(const glm::vec4& top, const glm::vec4& bottom) {
    m_SkyTop = top;
    m_SkyBottom = bottom;
  }

  CameraView view() const;
  // Ray from the near plane through the screen point (z is ignored).
  Ray screenPointToRay(const glm::vec3& screenPx) const;
  // x, y in pixels; z the distance in front of the camera (negative behind it).
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // The point at screen (x, y) pixels and z units in front of the camera.
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;

  // The scene's rendering camera: the active one on an object named "Main Camera", else the
  // first active camera; null when there is none.
  static Camera* main();
  static const std::vector<Camera*>& activeCameras();
  // The engine owns the lists of enabled cameras and lights.
  static std::unique_ptr<EnginePart> makeRegistry();

  // Screen size in pixels the math maps to: Display's (the window's drawable size, or
  // --screen headless).
  static glm::vec2 screenSize();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float m_FieldOfView = 60.0f;
  float m_Near = 0.3f;
  float m_Far = 1000.0f;
  glm::vec4 m_SkyTop{0.42f, 0.66f, 0.93f, 1.0f};
  glm::vec4 m_SkyBottom{0.96f, 0.86f, 0.78f, 1.0f};
};

// The scene's sun: light travels along the object's forward (+z). Without one the renderer
// uses its default soft light from the upper left behind the camera.
class DirectionalLight : public Component {
  ENGINE_COMPONENT(DirectionalLight, Component)

 public:
  glm::vec3 colour() const { return m_Colour; }
  void setColour(const glm::vec3& c) { m_Colour = c; }
  float intensity() const { return m_Intensity; }
  void setIntensity(float v) { m_Intensity = v; }
  glm::vec3 ambientSky() const { return m_AmbientSky; }
  glm::vec3 ambientGround() const { return m_AmbientGround; }
  float rim() const { return m_Rim; }

  static DirectionalLight* main();  // the first active light

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  glm::vec3 m_Colour{1.0f, 0.97f, 0.9f};
  float m_Intensity = 1.0f;
  glm::vec3 m_AmbientSky{0.62f, 0.68f, 0.8f};
  glm::vec3 m_AmbientGround{0.5f, 0.44f, 0.42f};
  float m_Rim = 0.25f;
};

}  // namespace engine
