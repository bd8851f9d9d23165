#pragma once
// Finds the wallet of a currency among its children.
#include <vector>

#include "game/core/game_types.h"
#include "game/core/singleton.h"

namespace game {

class CollectableManager;
class CollectableWallet;

class CollectableManagerBase : public Singleton<CollectableManager> {
  ENGINE_COMPONENT(CollectableManagerBase, Singleton<CollectableManager>)

 public:
  // The first wallet of that currency; none (with an error log) when there is none.
  CollectableWallet* GetWallet(eCollectable collectable) const;
  // The same without the log (automation looks without complaining).
  CollectableWallet* findWallet(eCollectable collectable) const;

  void resolveReferences() override { setRefs(); }

 protected:
  CollectableManagerBase() = default;
  virtual void setRefs();

  std::vector<engine::Ref<CollectableWallet>> m_CollectableWallets;
};

}  // namespace game
