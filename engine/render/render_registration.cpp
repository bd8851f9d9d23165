// The render module's component types: cameras, lights, meshes and particles. Their names and
// fields are defined here, and each type is listed once, in registerRenderTypes.
#include "engine/render/render_registration.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"  // follow_camera.h uses it inline
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine {

// The strings are the names the fields are known by, kept apart from the C++ members they bind:
// nearClipPlane reaches m_Near. A member can be renamed by changing its pointer here, while
// changing a string renames the field itself.
ENGINE_TYPE(Camera, "Camera") {
  t.field("fieldOfView", &Camera::m_FieldOfView)
      .field("nearClipPlane", &Camera::m_Near)
      .field("farClipPlane", &Camera::m_Far)
      .field("skyTop", &Camera::m_SkyTop)
      .field("skyBottom", &Camera::m_SkyBottom);
}
ENGINE_TYPE(DirectionalLight, "DirectionalLight") {
  t.field("colour", &DirectionalLight::m_Colour)
      .field("intensity", &DirectionalLight::m_Intensity)
      .field("ambientSky", &DirectionalLight::m_AmbientSky)
      .field("ambientGround", &DirectionalLight::m_AmbientGround)
      .field("rim", &DirectionalLight::m_Rim);
}
// followOffset binds m_Offset; the other six names match their members apart from the prefix and
// the capital.
ENGINE_TYPE(FollowCamera, "FollowCamera") {
  t.field("follow", &FollowCamera::m_Follow)
      .field("camera", &FollowCamera::m_Camera)
      .field("followOffset", &FollowCamera::m_Offset)
      .field("damping", &FollowCamera::m_Damping)
      .field("fieldOfView", &FollowCamera::m_FieldOfView)
      .field("snapOnEnable", &FollowCamera::m_SnapOnEnable)
      .field("pixelsPerUnit", &FollowCamera::m_PixelsPerUnit);
}
ENGINE_TYPE(MeshRenderer, "MeshRenderer") {
  t.field("mesh", &MeshRenderer::m_Mesh)
      .field("colour", &MeshRenderer::m_Colour)
      .field("vertices", &MeshRenderer::m_Vertices)
      .field("triangles", &MeshRenderer::m_Triangles);
}
// startColor is spelled without the u here, while MeshRenderer and DirectionalLight use colour.
// The spelling is part of the name, so a lookup has to use the form written here. rateOverTime,
// startLifetime, startSpeed and startSize bind the shorter m_Rate, m_Lifetime, m_Speed and m_Size.
ENGINE_TYPE(ParticleSystem, "ParticleSystem") {
  t.field("looping", &ParticleSystem::m_Looping)
      .field("duration", &ParticleSystem::m_Duration)
      .field("burstCount", &ParticleSystem::m_BurstCount)
      .field("rateOverTime", &ParticleSystem::m_Rate)
      .field("startLifetime", &ParticleSystem::m_Lifetime)
      .field("startSpeed", &ParticleSystem::m_Speed)
      .field("startSize", &ParticleSystem::m_Size)
      .field("startColor", &ParticleSystem::m_StartColor)
      .field("endSize", &ParticleSystem::m_EndSize)
      .field("gravity", &ParticleSystem::m_Gravity)
      .field("damping", &ParticleSystem::m_Damping)
      .field("shapeRadius", &ParticleSystem::m_ShapeRadius)
      .field("spread", &ParticleSystem::m_Spread)
      .field("maxParticles", &ParticleSystem::m_MaxParticles)
      .field("worldSpace", &ParticleSystem::m_WorldSpace)
      .field("playOnAwake", &ParticleSystem::m_PlayOnAwake);
}

// A new component type needs two steps: an ENGINE_TYPE block above and an entry in this list. The
// five blocks and the five entries match.
void registerRenderTypes() {
  addTypes<Camera, DirectionalLight, FollowCamera, MeshRenderer, ParticleSystem>();
}

}  // namespace engine
