#pragma once
// The coin-flight tuning asset. Its records come with the coin flight; until then it is an
// empty asset type that the configuration can point at.
#include "engine/core/world.h"

class CollectableAnimationData : public engine::Asset {
 public:
  static constexpr const char* kTypeName = "CollectableAnimationData";
  static void reflect(engine::RecordBuilder<CollectableAnimationData>&) {}
};
