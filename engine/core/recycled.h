#pragma once
// Memory for objects of a type made and dropped all through play (the joint of a hand on a
// hold, the spring that ties the ball to a hand): a freed block waits for the next object of
// the same type instead of going back to the heap, so the steady game makes none. A type takes
// part by declaring
//   static void* operator new(std::size_t size) { return engine::Recycled<T>::take(size); }
//   static void operator delete(void* p, std::size_t size) { engine::Recycled<T>::give(p, size); }
// A derived type of another size goes to the heap as usual. The engine runs on one thread.
// The waiting blocks are chained through their own first bytes, so keeping one costs nothing.
#include <cstddef>
#include <new>

namespace engine {

// Every type's list, topped up together once content has been made (the world does it at the
// end of the frame of an instantiation and the two after): a level that keeps more objects
// alive than the last one does not drain a list in play.
class RecycledPools {
 public:
  static constexpr std::size_t kFloor = 16;  // blocks each list has after a top-up
  static void topUp() {
    Registry& r = registry();
    for (std::size_t i = 0; i < r.count; ++i) r.topUps[i]();
  }

 private:
  template <typename>
  friend class Recycled;
  struct Registry {
    void (*topUps[128])() = {};
    std::size_t count = 0;
  };
  static Registry& registry() {
    static Registry r;
    return r;
  }
  // A type beyond the room is still pooled, only never topped up.
  static void enroll(void (*topUp)()) {
    Registry& r = registry();
    if (r.count < sizeof r.topUps / sizeof r.topUps[0]) r.topUps[r.count++] = topUp;
  }
};

template <typename T>
class Recycled {
 public:
  static void* take(std::size_t size) {
    List& l = list();
    if (size == sizeof(T) && l.head) {
      Block* b = l.head;
      l.head = b->next;
      --l.count;
      return b;
    }
    return ::operator new(size);
  }
  // Puts n blocks on the list up front (while a level loads), for the first objects made in play.
  static void prime(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) give(::operator new(sizeof(T)), sizeof(T));
  }
  // Tops the list up to n waiting blocks.
  static void keepAtLeast(std::size_t n) {
    if (list().count < n) prime(n - list().count);
  }
  static std::size_t kept() { return list().count; }
  static void give(void* p, std::size_t size) noexcept {
    if (!p) return;
    List& l = list();
    if (size == sizeof(T) && l.count < kMaxKept) {
      l.head = ::new (p) Block{l.head};
      ++l.count;
      return;
    }
    ::operator delete(p);
  }

 private:
  static_assert(sizeof(T) >= sizeof(void*), "a waiting block holds the link to the next one");
  static constexpr std::size_t kMaxKept = 1024;
  struct Block {
    Block* next;
  };
  struct List {
    Block* head = nullptr;
    std::size_t count = 0;
  };
  // Never destroyed: objects may be freed while the program ends.
  static List& list() {
    static List l = (RecycledPools::enroll(&Recycled::topUp), List{});
    return l;
  }
  static void topUp() { keepAtLeast(RecycledPools::kFloor); }
};

}  // namespace engine
