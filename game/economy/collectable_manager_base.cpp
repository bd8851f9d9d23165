/*
 * Collects the currency wallets below the manager's object once and searches them linearly by
 * currency. GetWallet adds an error log to findWallet's result, so its callers must still handle
 * null.
 */
#include "game/economy/collectable_manager_base.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/economy/collectable_wallet.h"

namespace game {

// A list that is already filled is kept, so calling this again adds no duplicates.
void CollectableManagerBase::setRefs() {
  if (!m_CollectableWallets.empty()) return;
  for (CollectableWallet* wallet : gameObject()->getComponentsInChildren<CollectableWallet>(true))
    m_CollectableWallets.emplace_back(wallet);
}

CollectableWallet* CollectableManagerBase::findWallet(eCollectable collectable) const {
  // A wallet may have been destroyed since it was collected, so each reference is checked before
  // its currency is read.
  for (const auto& ref : m_CollectableWallets)
    if (CollectableWallet* wallet = ref.get(); wallet && wallet->CollectableType() == collectable)
      return wallet;
  return nullptr;
}

CollectableWallet* CollectableManagerBase::GetWallet(eCollectable collectable) const {
  CollectableWallet* wallet = findWallet(collectable);
  if (!wallet) engine::logError("Collectable wallet wasn't found!");
  return wallet;
}

}  // namespace game
