#pragma once
// A boolean in the integer preferences store: 1 is true, anything else stored is false.
#include <string_view>

namespace game {

namespace Extensions {

class PrefsBool {
 public:
  // The caller's default when the key is absent; never writes it back.
  static bool GetBool(std::string_view key, bool Default);
  static void SetBool(std::string_view key, bool state);
};

}  // namespace Extensions

}  // namespace game
