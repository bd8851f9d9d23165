#include "game/core/managers.h"

#include "engine/content/content.h"
#include "game/core/game_manager.h"
#include "game/core/platform.h"

namespace game {

void Managers::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // Held as a Ref, since the manager may be destroyed before the listener runs.
  engine::Ref<GameManager> gm(GameManager::Instance());
  // Nothing loads before the SDK says it is ready.
  engine::Analytics::instance().addReadyListener([gm] {
    if (GameManager* g = gm.get()) g->LoadStartLevel();
  });
  engine::Analytics::instance().initialize();
}

}  // namespace game
