#pragma once
// A side channel that sees every class-wide game event as it is raised, without subscribing to
// it (a subscriber would change what "has listeners" means to the game). Automation prints them.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class EventTap {
 public:
  using Observer = std::function<void(const std::string& name, const nlohmann::json& arg)>;
  static void setObserver(Observer observer) { observerSlot() = std::move(observer); }
  // The name and argument become strings and JSON only when someone observes: a game without
  // automation raises these in play and must not touch the heap for them.
  static void raised(const char* name) {
    if (observerSlot()) observe(name);
  }
  template <typename Arg>
  static void raised(const char* name, const Arg& arg) {
    if (observerSlot()) observe(name, arg);
  }

 private:
  // Out of line, so that the allocation test tells the JSON built for an observer from the
  // game's own allocations in an optimised build too.
  template <typename Arg>
  [[gnu::noinline]] static void observe(const char* name, const Arg& arg) {
    observerSlot()(name, nlohmann::json(arg));
  }
  [[gnu::noinline]] static void observe(const char* name) { observerSlot()(name, nullptr); }
  static Observer& observerSlot() {
    static Observer o;
    return o;
  }
};

}  // namespace game
