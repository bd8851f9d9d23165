/*
 * Collects reset callbacks in one subsystem, which joins the world on the first registration and
 * runs them in the order they were registered; the list is kept after a reset.
 */
#include "game/core/static_state.h"

#include <vector>

#include "engine/core/world.h"

namespace {
struct Resetter final : engine::Subsystem {
  std::vector<std::function<void()>> resets;
  void onReset() override {
    for (auto& r : resets) r();
  }
};
Resetter& resetter() {
  static Resetter r;
  static bool added = false;
  if (!added) {
    added = true;
    engine::World::instance().addSubsystem(&r);
  }
  return r;
}
}  // namespace

void StaticState::onWorldReset(std::function<void()> reset) { resetter().resets.push_back(std::move(reset)); }
