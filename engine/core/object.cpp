#include "engine/core/object.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  bool dead = false;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  Slot& s = t.slots[index];
  s.object = this;
  s.dead = false;
  id_ = {index, s.generation};
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  s.dead = true;
  ++s.generation;  // stale Refs never see a reused slot
  t.free.push_back(id_.index);
  --t.live;
}

void Object::markDestroyed() {
  destroyed_ = true;
  table().slots[id_.index].dead = true;
}

Object* Object::lookup(ObjectId id) {
  if (id.index == 0) return nullptr;
  Table& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  if (s.generation != id.generation || s.dead) return nullptr;
  return s.object;
}

size_t Object::liveCount() { return table().live; }

}  // namespace engine
