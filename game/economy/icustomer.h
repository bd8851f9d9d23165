#pragma once
// The buyer: the wallet that pays.
class CollectableWallet;

class ICustomer {
 public:
  virtual ~ICustomer() = default;
  virtual ::CollectableWallet* CollectableWallet() const = 0;
};
