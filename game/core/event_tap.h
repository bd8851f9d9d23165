#pragma once
// A side channel that sees every class-wide game event as it is raised, without subscribing to
// it (a subscriber would change what "has listeners" means to the game). Automation prints them.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class EventTap {
 public:
  using Observer = std::function<void(const std::string& name, const nlohmann::json& arg)>;
  static void setObserver(Observer observer) { observer_() = std::move(observer); }
  static void raised(const std::string& name, const nlohmann::json& arg = nullptr) {
    if (observer_()) observer_()(name, arg);
  }

 private:
  static Observer& observer_() {
    static Observer o;
    return o;
  }
};
