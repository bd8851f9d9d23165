#pragma once
// A particle effect: a burst when played, and/or a steady emission while playing; looping
// effects go on until stopped. Simulated in update() whether or not anything is drawn, so
// headless runs see the same isPlaying() as the window does.
#include <memory>
#include "engine/core/component.h"
#include "engine/render/render_frame.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct EnginePart;

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem, Component)

 public:
  // Starts emitting: the burst now, then the rate. Playing a burst effect that is still
  // playing restarts it with a new burst; a looping one that plays already goes on.
  void play();
  // Stops emitting; particles in flight live out their lifetime.
  void stop();
  // Stops and removes every particle at once.
  void clear();
  // From play() until stop(), or for a non-looping effect until its duration is over and its
  // last particle has died.
  bool isPlaying() const { return m_Playing; }
  int particleCount() const { return static_cast<int>(m_Particles.size()); }

  glm::vec4 startColor() const { return m_StartColor; }
  void setStartColor(const glm::vec4& c) { m_StartColor = c; }
  bool looping() const { return m_Looping; }
  void setLooping(bool v) { m_Looping = v; }
  float duration() const { return m_Duration; }
  void setDuration(float seconds) { m_Duration = seconds; }
  int burstCount() const { return m_BurstCount; }
  void setBurstCount(int n) { m_BurstCount = n; }
  float rateOverTime() const { return m_Rate; }
  void setRateOverTime(float perSecond) { m_Rate = perSecond; }
  float startLifetime() const { return m_Lifetime; }
  void setStartLifetime(float seconds) { m_Lifetime = seconds; }
  float startSpeed() const { return m_Speed; }
  void setStartSpeed(float v) { m_Speed = v; }
  float startSize() const { return m_Size; }
  void setStartSize(float v) { m_Size = v; }
  void setGravity(float multiplier) { m_Gravity = multiplier; }
  void setWorldSpace(bool v) { m_WorldSpace = v; }

  // Advances the effect by dt seconds (update() does this with the frame's delta time).
  void simulate(float dt);
  // Appends the live particles for the renderer.
  void collect(std::vector<ParticleDraw>& out) const;

  static const std::vector<ParticleSystem*>& activeSystems();
  static std::unique_ptr<EnginePart> makeRegistry();  // the engine owns the list

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  struct Particle {
    glm::vec3 position;  // world, or local to the object when not worldSpace_
    glm::vec3 velocity;
    float age, lifetime, size;
    glm::vec4 colour;
  };
  void emit(int count);
  void reserveRoom();
  float random01();

  // Settings (content fields).
  bool m_Looping = false;
  float m_Duration = 1.0f;  // emission time of one run
  int m_BurstCount = 20;
  float m_Rate = 0.0f;  // particles per second while emitting
  float m_Lifetime = 0.6f;
  float m_Speed = 3.0f;
  float m_Size = 0.2f;
  glm::vec4 m_StartColor{1.0f};
  float m_EndSize = 0.3f;      // size at the end of life, relative to the start size
  float m_Gravity = 0.0f;      // multiple of 9.81 m/s2 downward
  float m_Damping = 2.0f;      // speed lost per second, proportional
  float m_ShapeRadius = 0.1f;  // particles start inside this sphere
  float m_Spread = 1.0f;       // 1 emits in all directions, 0 only along the object's up
  int m_MaxParticles = 300;
  bool m_WorldSpace = true;    // particles stay where they were emitted when the object moves
  bool m_PlayOnAwake = false;  // play each time the object becomes active

  // State.
  bool m_Playing = false;
  bool m_Emitting = false;
  float m_Elapsed = 0.0f;
  float m_EmitDebt = 0.0f;
  std::uint32_t m_Seed = 0;
  std::vector<Particle> m_Particles;
};

}  // namespace engine
