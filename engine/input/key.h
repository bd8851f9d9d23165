#pragma once
// Keys as the engine names them, so nothing above the window depends on SDL's key codes.
// Letters and digits carry their lowercase character, so a name maps to a key without a table.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : int32_t {
  Unknown = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = ' ',
  Num0 = '0',
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Left = 256,
  Right,
  Up,
  Down,
  Back,  // Android's back key
};

// The key of a letter or digit (either case), else none.
std::optional<Key> keyFromChar(char c);
// "a", "7", "space", "escape", "return", "enter", "tab", "backspace", "left", "right", "up",
// "down", in any case; else none.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
