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
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  glm::vec4 startColor() const { return startColor_; }
  void setStartColor(const glm::vec4& c) { startColor_ = c; }
  bool looping() const { return looping_; }
  void setLooping(bool v) { looping_ = v; }
  float duration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  int burstCount() const { return burstCount_; }
  void setBurstCount(int n) { burstCount_ = n; }
  float rateOverTime() const { return rate_; }
  void setRateOverTime(float perSecond) { rate_ = perSecond; }
  float startLifetime() const { return lifetime_; }
  void setStartLifetime(float seconds) { lifetime_ = seconds; }
  float startSpeed() const { return speed_; }
  void setStartSpeed(float v) { speed_ = v; }
  float startSize() const { return size_; }
  void setStartSize(float v) { size_ = v; }
  void setGravity(float multiplier) { gravity_ = multiplier; }
  void setWorldSpace(bool v) { worldSpace_ = v; }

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
  bool looping_ = false;
  float duration_ = 1.0f;  // emission time of one run
  int burstCount_ = 20;
  float rate_ = 0.0f;  // particles per second while emitting
  float lifetime_ = 0.6f;
  float speed_ = 3.0f;
  float size_ = 0.2f;
  glm::vec4 startColor_{1.0f};
  float endSize_ = 0.3f;  // size at the end of life, relative to the start size
  float gravity_ = 0.0f;  // multiple of 9.81 m/s2 downward
  float damping_ = 2.0f;  // speed lost per second, proportional
  float shapeRadius_ = 0.1f;  // particles start inside this sphere
  float spread_ = 1.0f;  // 1 emits in all directions, 0 only along the object's up
  int maxParticles_ = 300;
  bool worldSpace_ = true;  // particles stay where they were emitted when the object moves
  bool playOnAwake_ = false;  // play each time the object becomes active

  // State.
  bool playing_ = false;
  bool emitting_ = false;
  float elapsed_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::uint32_t seed_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace engine
