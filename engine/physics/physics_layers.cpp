/*
 * Keeps the layer names and a collision matrix with one 32-bit row per layer, in which bit b of
 * row a says whether a and b collide. The matrix starts full, and ignoreCollision() changes both
 * rows, so it stays symmetric. An index outside 0..31 has no name, collides with nothing and is
 * ignored by the setters.
 */
#include "engine/physics/physics_layers.h"

namespace engine {

namespace {
const std::string kNoName;
}

PhysicsLayers::PhysicsLayers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[kIgnoreRaycastLayer] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  matrix_.fill(kAllLayers);
}

const std::string& PhysicsLayers::name(int layer) const { return valid(layer) ? names_[layer] : kNoName; }

void PhysicsLayers::setName(int layer, std::string_view name) {
  if (valid(layer)) names_[layer] = std::string(name);
}

int PhysicsLayers::layerOf(std::string_view name) const {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kPhysicsLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (std::string_view n : names) {
    int layer = layerOf(n);
    if (layer >= 0) m |= 1u << layer;
  }
  return m;
}

bool PhysicsLayers::collides(int a, int b) const {
  if (!valid(a) || !valid(b)) return false;
  return (matrix_[a] >> b) & 1u;
}

void PhysicsLayers::ignoreCollision(int a, int b, bool ignore) {
  if (!valid(a) || !valid(b)) return;
  if (ignore) {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
}

uint32_t PhysicsLayers::collisionMask(int a) const { return valid(a) ? matrix_[a] : 0u; }

}  // namespace engine
