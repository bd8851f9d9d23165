/*
 * Turns characters and names into keys regardless of case: a one-character name goes through the
 * character lookup, a longer one through a small table, and no match gives nullopt.
 */
#include "engine/input/key.h"

#include <cctype>
#include <string>

namespace engine {

std::optional<Key> keyFromChar(char c) {
  // tolower is undefined for negative values, so the char is made unsigned first.
  const unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
  // The character code is the key value: 'A' becomes 'a', which is Key::A.
  if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return static_cast<Key>(u);
  return std::nullopt;
}

std::optional<Key> keyFromName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() == 1) return keyFromChar(lower[0]);
  struct Named {
    const char* name;
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"space", Key::Space},  {"escape", Key::Escape}, {"return", Key::Return},
      {"enter", Key::Return}, {"tab", Key::Tab},       {"backspace", Key::Backspace},
      {"left", Key::Left},    {"right", Key::Right},   {"up", Key::Up},
      {"down", Key::Down},    {"back", Key::Back}};
  for (const Named& n : kNamed)
    if (lower == n.name) return n.key;
  return std::nullopt;
}

}  // namespace engine
