#pragma once
#include "engine/core/event.h"
#include "game/economy/storage_manager_base.h"
#include "game/utils/json_saver.h"

namespace game {

class StorageManager : public StorageManagerBase {
  ENGINE_COMPONENT(StorageManager, Singleton<StorageManager>)

 public:
  static engine::Event<> onCoinsAmountChanged;

  int CoinsAmount() { return GetCollectable(eCollectable::Coin); }
  // Listeners hear of the change before it is written (they still read the old amount).
  void setCoinsAmount(int value);

  void SaveSeedbed(const std::string& id);
  bool IsOpen(const std::string& id);

  JsonSaver* Saver() const { return m_Saver.get(); }

  void resolveReferences() override;

 private:
  engine::Ref<JsonSaver> m_Saver;
};

}  // namespace game
