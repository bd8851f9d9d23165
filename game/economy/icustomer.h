#pragma once

namespace game {

// The buyer: the wallet that pays.
class CollectableWallet;

class ICustomer {
 public:
  virtual ~ICustomer() = default;
  virtual game::CollectableWallet* CollectableWallet() const = 0;
};

}  // namespace game
