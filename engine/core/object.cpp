#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine_part.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  bool dead = false;
};

// A new table's slots start above every generation an earlier table handed out, so an id from
// a dropped engine never matches a slot of the running one.
uint32_t g_firstGeneration = 1;

struct Table final : EnginePart {
  static constexpr PartId kPart = PartId::Objects;
  std::vector<Slot> slots{Slot{nullptr, g_firstGeneration, false}};  // slot 0 stays empty
  std::vector<uint32_t> free;
  size_t live = 0;

  ~Table() override {
    uint32_t top = g_firstGeneration;
    for (const Slot& s : slots) top = std::max(top, s.generation);
    g_firstGeneration = top + 1;
  }
};

Table& table() { return enginePart<Table>(); }

}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{nullptr, g_firstGeneration, false});
    // Room for every slot on the free list, so dropping an object never grows it.
    if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
  }
  Slot& s = t.slots[index];
  s.object = this;
  s.dead = false;
  m_Id = {index, s.generation};
  ++t.live;
}

Object::~Object() {
  // An object that outlived its engine (or belongs to another one) has no slot to give back.
  Table* found = findEnginePart<Table>();
  if (!found || m_Id.index >= found->slots.size() || found->slots[m_Id.index].object != this)
    return;
  Table& t = *found;
  Slot& s = t.slots[m_Id.index];
  s.object = nullptr;
  s.dead = true;
  ++s.generation;  // stale Refs never see a reused slot
  t.free.push_back(m_Id.index);
  --t.live;
}

void Object::markDestroyed() {
  m_Destroyed = true;
  Table* t = findEnginePart<Table>();
  if (t && m_Id.index < t->slots.size() && t->slots[m_Id.index].object == this)
    t->slots[m_Id.index].dead = true;
}

Object* Object::lookup(ObjectId id) {
  if (id.index == 0) return nullptr;
  Table* found = findEnginePart<Table>();
  if (!found) return nullptr;  // no engine: every handle reads empty
  Table& t = *found;
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  if (s.generation != id.generation || s.dead) return nullptr;
  return s.object;
}

size_t Object::liveCount() { return table().live; }

std::unique_ptr<EnginePart> Object::makeTable() { return std::make_unique<Table>(); }

}  // namespace engine
