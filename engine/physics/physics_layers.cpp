/*
 * Holds the layer names and a symmetric matrix of which layers collide, one 32-bit row per layer;
 * invalid layer numbers are ignored or get an empty, false or zero answer.
 */
#include "engine/physics/physics_layers.h"

namespace engine {

namespace {
// name() returns a reference, so the fallback has to outlive the call.
const std::string kNoName;
}

PhysicsLayers::PhysicsLayers() {
  m_Names[0] = "Default";
  m_Names[1] = "TransparentFX";
  m_Names[kIgnoreRaycastLayer] = "Ignore Raycast";
  m_Names[4] = "Water";
  m_Names[5] = "UI";
  m_Matrix.fill(kAllLayers);
}

const std::string& PhysicsLayers::name(int layer) const {
  return valid(layer) ? m_Names[layer] : kNoName;
}

void PhysicsLayers::setName(int layer, std::string_view name) {
  if (valid(layer)) m_Names[layer] = std::string(name);
}

int PhysicsLayers::layerOf(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kPhysicsLayerCount; ++i)
    if (m_Names[i] == name) return i;
  return -1;
}

uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (std::string_view n : names) {
    int layer = layerOf(n);
    // Unknown names add no bit.
    if (layer >= 0) m |= 1u << layer;
  }
  return m;
}

bool PhysicsLayers::collides(int a, int b) const {
  if (!valid(a) || !valid(b)) return false;
  return (m_Matrix[a] >> b) & 1u;
}

void PhysicsLayers::ignoreCollision(int a, int b, bool ignore) {
  if (!valid(a) || !valid(b)) return;
  if (ignore) {
    // Both rows change together, so collides(a, b) equals collides(b, a).
    m_Matrix[a] &= ~(1u << b);
    m_Matrix[b] &= ~(1u << a);
  } else {
    m_Matrix[a] |= 1u << b;
    m_Matrix[b] |= 1u << a;
  }
}

uint32_t PhysicsLayers::collisionMask(int a) const { return valid(a) ? m_Matrix[a] : 0u; }

}  // namespace engine
