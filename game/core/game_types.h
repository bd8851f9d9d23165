#pragma once

namespace game {

// Enumerations shared across the game.

enum class ePlayerType { Player = 0, Enemy = 1 };
enum class eGameType { Competition = 0, Training = 1 };
enum class eCollectable { Coin = 0 };

// The name of a collectable doubles as its storage key.
inline const char* collectableName(eCollectable c) {
  switch (c) {
    case eCollectable::Coin: return "Coin";
  }
  return "Coin";
}

}  // namespace game
