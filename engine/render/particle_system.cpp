#include "engine/render/particle_system.h"
#include "engine/core/engine_part.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace engine {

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
  // The generator in random01() stays at zero forever once it holds zero, so a zero seed is
  // replaced.
  return s ? s : 1u;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::activeSystems() { return registry(); }
std::unique_ptr<EnginePart> ParticleSystem::makeRegistry() { return std::make_unique<Registry>(); }

void ParticleSystem::reserveRoom() {
  // Room for as many particles as can live at once (a burst still alive from the last play, this
  // one's burst and the stream over the longest lifetime), so a looping effect's frames never
  // grow the array.
  const float longest = m_Lifetime * 1.3f;
  const float alive =
      2.0f * static_cast<float>(glm::max(0, m_BurstCount)) + m_Rate * longest + 2.0f;
  m_Particles.reserve(
      static_cast<size_t>(glm::min(static_cast<float>(m_MaxParticles), glm::max(0.0f, alive))));
}

void ParticleSystem::onEnable() {
  registry().push_back(this);
  reserveRoom();  // now, while the level loads, rather than at the first play
  if (m_Seed == 0) m_Seed = nextSeed();
  if (m_PlayOnAwake) play();
}

void ParticleSystem::onDisable() {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  clear();
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

float ParticleSystem::random01() {
  if (m_Seed == 0) m_Seed = nextSeed();
  m_Seed ^= m_Seed << 13;
  m_Seed ^= m_Seed >> 17;
  m_Seed ^= m_Seed << 5;
  return static_cast<float>(m_Seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::play() {
  if (m_Playing && m_Looping) return;
  m_Playing = true;
  m_Emitting = true;
  m_Elapsed = 0.0f;
  m_EmitDebt = 0.0f;
  reserveRoom();
  emit(m_BurstCount);
}

void ParticleSystem::stop() {
  m_Playing = false;
  m_Emitting = false;
}

void ParticleSystem::clear() {
  stop();
  m_Particles.clear();
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  const bool live = gameObject() != nullptr;
  const glm::vec3 origin = live && m_WorldSpace ? transform().position() : glm::vec3(0.0f);
  const glm::quat rot = live && m_WorldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
  for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < m_MaxParticles; ++i) {
    // A random direction in the cone around up that `spread` opens (1: the whole sphere).
    const float z = 1.0f - 2.0f * m_Spread * random01();
    const float a = 2.0f * glm::pi<float>() * random01();
    const float r = glm::sqrt(glm::max(0.0f, 1.0f - z * z));
    const glm::vec3 dir(r * glm::cos(a), z, r * glm::sin(a));
    const float jitter = 0.75f + 0.5f * random01();
    Particle p;
    p.position = origin + rot * (dir * m_ShapeRadius * random01());
    p.velocity = rot * dir * m_Speed * jitter;
    p.age = 0.0f;
    p.lifetime = glm::max(0.01f, m_Lifetime * (0.7f + 0.6f * random01()));
    p.size = m_Size * (0.75f + 0.5f * random01());
    p.colour = m_StartColor;
    m_Particles.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0.0f) return;
  if (m_Emitting) {
    m_Elapsed += dt;
    float emitTime = dt;
    if (!m_Looping && m_Elapsed >= m_Duration) {
      emitTime = glm::max(0.0f, dt - (m_Elapsed - m_Duration));
      m_Emitting = false;
    }
    if (m_Rate > 0.0f) {
      m_EmitDebt += emitTime * m_Rate;
      const int n = static_cast<int>(m_EmitDebt);
      m_EmitDebt -= static_cast<float>(n);
      emit(n);
    }
  }
  const glm::vec3 g(0.0f, -9.81f * m_Gravity, 0.0f);
  const float keep = glm::max(0.0f, 1.0f - m_Damping * dt);
  for (auto& p : m_Particles) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
  }
  m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; }),
                    m_Particles.end());
  if (m_Playing && !m_Looping && !m_Emitting && m_Particles.empty()) m_Playing = false;
}

void ParticleSystem::collect(std::vector<ParticleDraw>& out) const {
  const glm::mat4 local =
      !m_WorldSpace && gameObject() ? transform().localToWorld() : glm::mat4(1.0f);
  for (const auto& p : m_Particles) {
    const float t = glm::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    ParticleDraw d;
    d.position = m_WorldSpace ? p.position : glm::vec3(local * glm::vec4(p.position, 1.0f));
    d.size = p.size * glm::mix(1.0f, m_EndSize, t);
    d.colour = p.colour;
    // Quick fade-in, long fade-out.
    d.colour.w *= glm::min(1.0f, t * 10.0f) * (1.0f - t * t);
    out.push_back(d);
  }
}

}  // namespace engine
