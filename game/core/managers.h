#pragma once
// The boot component: starts the publisher SDK and hands over to the game flow once it is ready.
#include <memory>
#include <vector>

#include "game/core/game_config.h"
#include "game/core/singleton.h"

namespace game {

class Managers : public Singleton<Managers> {
  ENGINE_COMPONENT(Managers, Singleton<Managers>)

 public:
  // Keeps the configuration asset referenced from the boot scene.
  std::vector<std::shared_ptr<GameConfig>> DummyReferences;

 protected:
  void OnAwakeEvent() override;
};

}  // namespace game
