/*
 * Refills the caller's RenderFrame from scratch by polling the static registries of cameras,
 * lights, mesh renderers and particle systems; between builds it holds no scene data of its own
 * but the queued debug lines.
 */
#include "engine/render/scene_renderer.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine {

void SceneRenderer::debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour) {
  m_DebugLines.push_back({from, to, colour});
}

void SceneRenderer::build(RenderFrame& frame) {
  frame.clear();
  // These defaults stay in place when the scene has no main camera or no directional light.
  frame.camera = CameraView{};
  frame.sky = SkyGradient{};
  frame.light = LightSettings{};
  if (const Camera* cam = Camera::main()) {
    frame.camera = cam->view();
    frame.sky.top = cam->skyTop();
    frame.sky.bottom = cam->skyBottom();
  }
  if (const DirectionalLight* light = DirectionalLight::main()) {
    frame.light.direction = light->transform().forward();
    // Intensity is folded into the colour, so a channel of 0.5 at intensity 2 is stored as 1.0.
    frame.light.colour = light->colour() * light->intensity();
    frame.light.ambientSky = light->ambientSky();
    frame.light.ambientGround = light->ambientGround();
    frame.light.rim = light->rim();
  }
  for (const MeshRenderer* r : MeshRenderer::activeRenderers()) {
    const MeshHandle h = r->meshHandle();
    if (h <= 0) continue;
    frame.meshes.push_back({h, r->transform().localToWorld(), r->colour()});
  }
  for (const ParticleSystem* p : ParticleSystem::activeSystems()) p->collect(frame.particles);
  if (m_UiCollector) m_UiCollector(frame.ui);
  // The swap hands over the queue without copying; the clear then drops whatever the frame's
  // vector held, so each line lasts one build.
  frame.debugLines.swap(m_DebugLines);
  m_DebugLines.clear();
  // Added after the swap, so the outlines go into this frame and not into the queue for the next.
  if (m_ShowPhysics) Physics::debugLines(frame.debugLines);
}

}  // namespace engine
