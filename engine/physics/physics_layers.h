// The 32 named physics layers and which pairs of them collide.
#pragma once

#include "engine/physics/physics_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
 public:
  PhysicsLayers();

  // Empty for unnamed layers or an index outside 0..31.
  const std::string& name(int layer) const;
  void setName(int layer, std::string_view name);
  // -1 when no layer has that name.
  int layerOf(std::string_view name) const;
  // A mask of the named layers; unknown names are skipped.
  uint32_t mask(std::initializer_list<std::string_view> names) const;

  bool collides(int a, int b) const;
  void ignoreCollision(int a, int b, bool ignore);
  // The layers that layer `a` collides with.
  uint32_t collisionMask(int a) const;

  static bool valid(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

 private:
  std::array<std::string, kPhysicsLayerCount> m_Names;
  std::array<uint32_t, kPhysicsLayerCount> m_Matrix;
};

}  // namespace engine
