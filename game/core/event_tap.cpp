/*
 * Passes an event's name and its argument, as JSON, to the observer; raised tests the slot first
 * because calling an empty std::function throws.
 */
#include "game/core/event_tap.h"

#include <nlohmann/json.hpp>

namespace game {

void EventTap::observe(const char* name) { observerSlot()(name, nullptr); }
void EventTap::observe(const char* name, const char* arg) {
  observerSlot()(name, nlohmann::json(arg));
}
void EventTap::observe(const char* name, const std::string& arg) {
  observerSlot()(name, nlohmann::json(arg));
}
void EventTap::observe(const char* name, int arg) { observerSlot()(name, nlohmann::json(arg)); }

}  // namespace game
