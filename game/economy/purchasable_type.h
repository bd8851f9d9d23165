#pragma once

namespace game {

// The tab a purchasable belongs to.
enum class PurchasableType { Default = 0 };

}  // namespace game
