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
    static List l;
    return l;
  }
};

}  // namespace engine
