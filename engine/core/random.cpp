/*
 * Draws random numbers from one 64-bit Mersenne Twister kept in an engine part and reached through
 * enginePart. The helpers share its state, so a result depends on the seed and on the draws made
 * before it.
 */
#include "engine/core/random.h"

#include <algorithm>

#include "engine/core/engine_part.h"

namespace engine {
namespace {
struct Source final : EnginePart {
  static constexpr PartId kPart = PartId::Random;
  std::mt19937_64 e{0x67726970u};  // fixed default seed: runs repeat unless seeded otherwise
};
}  // namespace

std::unique_ptr<EnginePart> Random::makeSource() { return std::make_unique<Source>(); }

std::mt19937_64& Random::engine() { return enginePart<Source>().e; }

void Random::seed(uint64_t seed) { engine().seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
  // An empty range returns before the draw, so the sequence does not advance and span - 1 below
  // cannot wrap. range(0, 3) has span 3 and draws 0 to 2.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Work in 64 bits so the full int range cannot overflow.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  const uint64_t r = std::uniform_int_distribution<uint64_t>(0, span - 1)(engine());
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

int Random::rangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive < minInclusive) return minInclusive;
  const uint64_t span =
      static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive);  // count - 1
  const uint64_t r = std::uniform_int_distribution<uint64_t>(0, span)(engine());
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

float Random::range(float a, float b) {
  if (a > b) std::swap(a, b);
  // Keeps the top 53 bits, as many as a double holds exactly; dividing by 2^53 - 1 lets the
  // largest draw give exactly 1.
  const double u = static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740991.0);  // [0,1]
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
