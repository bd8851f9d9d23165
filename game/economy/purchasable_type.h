#pragma once
// The tab a purchasable belongs to.
enum class PurchasableType { Default = 0 };
