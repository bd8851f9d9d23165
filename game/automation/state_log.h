#pragma once
// Machine-readable lines of the game's state for tools and tests, one JSON object a line:
//   {"frame":F,"t":T,"level":L,"saved":S,"popups":[...],"player":P,"enemy":E,"black":A}  every N
//   frames
//     P: {"hands":[{"holds":B,"pos":[x,y,z]},...],"spine":[x,y,z]}, null without a player
//     E: {"state":NAME|null,"hands":[...],"spine":[...]}, null without an opponent
//     "score":{"block":"Competition"|"Training"|null,"player":P,"enemy":E,"needed":N}
//     "ball":{"pos":[x,y,z],"canTake":B,"visible":B,"holder":"player"|"enemy"|null}, null without
//     one "wallet": {"amount":A,"text":"1.5k","visible":b,"flying":k} (the coin wallet), null
//     without one
//   {"frame":F,"event":"NAME","arg":V}                                 at each class-wide event
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class StateLog {
 public:
  using Writer = std::function<void(const std::string& line)>;

  // every = 0: events only.
  StateLog(int every, Writer writer);
  ~StateLog();
  StateLog(const StateLog&) = delete;
  StateLog& operator=(const StateLog&) = delete;

  // Starts listening to the game's events and the SDK's notifications.
  void install();
  void afterFrame();

  // The state line's fields at this moment.
  static nlohmann::ordered_json snapshot();

 private:
  void write(const nlohmann::ordered_json& line);

  int m_Every;
  Writer m_Writer;
};

}  // namespace game
