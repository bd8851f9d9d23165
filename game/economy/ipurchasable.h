#pragma once
// A thing the shop sells.
#include "engine/ui/sprite.h"
#include "game/economy/purchasable_type.h"

namespace game {

class IPurchasable {
 public:
  virtual ~IPurchasable() = default;
  virtual game::PurchasableType PurchasableType() const = 0;
  // In coins.
  virtual int PurchasablePrice() const = 0;
  virtual engine::SpritePtr Icon() const = 0;
};

}  // namespace game
