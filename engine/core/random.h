#pragma once
// The one random source of the game. Seeded from --seed so headless runs repeat exactly.
#include <cstdint>
#include <memory>
#include <random>

namespace engine {

struct EnginePart;

class Random {
 public:
  static void seed(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // Uniform integer in [minInclusive, maxInclusive], the whole int range included; returns
  // minInclusive when the range is empty.
  static int rangeInclusive(int minInclusive, int maxInclusive);
  // Uniform float in [minInclusive, maxInclusive] (either order).
  static float range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();

  static std::unique_ptr<EnginePart> makeSource();  // the engine owns the source

 private:
  static std::mt19937_64& engine();
};

}  // namespace engine
