#pragma once
// Every scene object and component is an Object with a slot in one table. A Ref is a slot
// index plus the slot's generation, looked up on use: once an object is destroyed its slot is
// marked dead at once, so every Ref to it reads empty from that moment, and the memory itself
// is freed at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

struct EnginePart;

struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return m_Id; }
  // True from the moment destroy() is called on this object (or an ancestor).
  bool isDestroyed() const { return m_Destroyed; }

  // Slot lookup; nullptr when the id is empty, stale or marked destroyed.
  static Object* lookup(ObjectId id);
  // Number of live slots (for tests and leak checks).
  static size_t liveCount();
  // The table, owned by the engine. Handles never repeat across tables: a Ref kept from an
  // engine that is gone reads empty in the next one.
  static std::unique_ptr<EnginePart> makeTable();

 protected:
  void markDestroyed();

 private:
  ObjectId m_Id;
  bool m_Destroyed = false;
};

// A handle that reads empty once the object is destroyed. T must derive from Object.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : m_Id(p ? p->id() : ObjectId{}) {}
  template <typename U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : m_Id(other.id()) {}

  T* get() const { return static_cast<T*>(Object::lookup(m_Id)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  ObjectId id() const { return m_Id; }
  // Raw re-targeting, used when a template copy remaps its internal references.
  void setId(ObjectId id) { m_Id = id; }
  void reset() { m_Id = {}; }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectId m_Id;
};

}  // namespace engine
