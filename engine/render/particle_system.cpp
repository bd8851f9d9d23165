#include "engine/core/engine_part.h"
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/reflect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace engine {

ENGINE_REGISTER(ParticleSystem, "ParticleSystem") {
  t.field("looping", &ParticleSystem::looping_)
      .field("duration", &ParticleSystem::duration_)
      .field("burstCount", &ParticleSystem::burstCount_)
      .field("rateOverTime", &ParticleSystem::rate_)
      .field("startLifetime", &ParticleSystem::lifetime_)
      .field("startSpeed", &ParticleSystem::speed_)
      .field("startSize", &ParticleSystem::size_)
      .field("startColor", &ParticleSystem::startColor_)
      .field("endSize", &ParticleSystem::endSize_)
      .field("gravity", &ParticleSystem::gravity_)
      .field("damping", &ParticleSystem::damping_)
      .field("shapeRadius", &ParticleSystem::shapeRadius_)
      .field("spread", &ParticleSystem::spread_)
      .field("maxParticles", &ParticleSystem::maxParticles_)
      .field("worldSpace", &ParticleSystem::worldSpace_)
      .field("playOnAwake", &ParticleSystem::playOnAwake_);
}

namespace {
struct Registry final : EnginePart {
  static constexpr PartId kPart = PartId::ParticleSystems;
  std::vector<ParticleSystem*> list;
  std::uint32_t seedCounter = 1;
};
std::vector<ParticleSystem*>& registry() { return enginePart<Registry>().list; }
std::uint32_t nextSeed() {
  // Each effect gets its own sequence so effects never disturb the game's seeded random source;
  // a new engine starts the sequences over, so runs repeat.
  const std::uint32_t s = 0x9e3779b9u * enginePart<Registry>().seedCounter++;
  return s ? s : 1u;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::activeSystems() { return registry(); }
std::unique_ptr<EnginePart> ParticleSystem::makeRegistry() { return std::make_unique<Registry>(); }

void ParticleSystem::reserveRoom() {
  // Room for as many particles as can live at once (a burst still alive from the last play, this
  // one's burst and the stream over the longest lifetime), so a looping effect's frames never
  // grow the array.
  const float longest = lifetime_ * 1.3f;
  const float alive = 2.0f * static_cast<float>(glm::max(0, burstCount_)) + rate_ * longest + 2.0f;
  particles_.reserve(static_cast<size_t>(glm::min(static_cast<float>(maxParticles_), glm::max(0.0f, alive))));
}

void ParticleSystem::onEnable() {
  registry().push_back(this);
  reserveRoom();  // now, while the level loads, rather than at the first play
  if (seed_ == 0) seed_ = nextSeed();
  if (playOnAwake_) play();
}

void ParticleSystem::onDisable() {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  clear();
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

float ParticleSystem::random01() {
  if (seed_ == 0) seed_ = nextSeed();
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::play() {
  if (playing_ && looping_) return;
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0.0f;
  emitDebt_ = 0.0f;
  reserveRoom();
  emit(burstCount_);
}

void ParticleSystem::stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::clear() {
  stop();
  particles_.clear();
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  const bool live = gameObject() != nullptr;
  const glm::vec3 origin = live && worldSpace_ ? transform().position() : glm::vec3(0.0f);
  const glm::quat rot = live && worldSpace_ ? transform().rotation() : glm::quat(1, 0, 0, 0);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
    // A random direction in the cone around up that `spread` opens (1: the whole sphere).
    const float z = 1.0f - 2.0f * spread_ * random01();
    const float a = 2.0f * glm::pi<float>() * random01();
    const float r = glm::sqrt(glm::max(0.0f, 1.0f - z * z));
    const glm::vec3 dir(r * glm::cos(a), z, r * glm::sin(a));
    const float jitter = 0.75f + 0.5f * random01();
    Particle p;
    p.position = origin + rot * (dir * shapeRadius_ * random01());
    p.velocity = rot * dir * speed_ * jitter;
    p.age = 0.0f;
    p.lifetime = glm::max(0.01f, lifetime_ * (0.7f + 0.6f * random01()));
    p.size = size_ * (0.75f + 0.5f * random01());
    p.colour = startColor_;
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0.0f) return;
  if (emitting_) {
    elapsed_ += dt;
    float emitTime = dt;
    if (!looping_ && elapsed_ >= duration_) {
      emitTime = glm::max(0.0f, dt - (elapsed_ - duration_));
      emitting_ = false;
    }
    if (rate_ > 0.0f) {
      emitDebt_ += emitTime * rate_;
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      emit(n);
    }
  }
  const glm::vec3 g(0.0f, -9.81f * gravity_, 0.0f);
  const float keep = glm::max(0.0f, 1.0f - damping_ * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (playing_ && !looping_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::collect(std::vector<ParticleDraw>& out) const {
  const glm::mat4 local = !worldSpace_ && gameObject() ? transform().localToWorld() : glm::mat4(1.0f);
  for (const auto& p : particles_) {
    const float t = glm::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    ParticleDraw d;
    d.position = worldSpace_ ? p.position : glm::vec3(local * glm::vec4(p.position, 1.0f));
    d.size = p.size * glm::mix(1.0f, endSize_, t);
    d.colour = p.colour;
    // Quick fade-in, long fade-out.
    d.colour.w *= glm::min(1.0f, t * 10.0f) * (1.0f - t * t);
    out.push_back(d);
  }
}

}  // namespace engine
