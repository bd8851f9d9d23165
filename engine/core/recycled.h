#pragma once
// Memory for objects of a type made and dropped all through play (the joint of a hand on a
// hold, the spring that ties the ball to a hand): a freed block waits for the next object of
// the same type instead of going back to the heap, so the steady game makes none. A type takes
// part by declaring
//   static void* operator new(std::size_t size) { return engine::Recycled<T>::take(size); }
//   static void operator delete(void* p, std::size_t size) { engine::Recycled<T>::give(p, size); }
// A derived type of another size goes to the heap as usual. The engine runs on one thread.
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

template <typename T>
class Recycled {
 public:
  static void* take(std::size_t size) {
    std::vector<void*>& free = blocks();
    if (size == sizeof(T) && !free.empty()) {
      void* p = free.back();
      free.pop_back();
      return p;
    }
    return ::operator new(size);
  }
  // Puts n blocks on the list up front (while a level loads), for the first objects made in play.
  static void prime(std::size_t n) {
    std::vector<void*>& free = blocks();
    free.reserve(free.size() + n);
    for (std::size_t i = 0; i < n; ++i) free.push_back(::operator new(sizeof(T)));
  }
  static std::size_t kept() { return blocks().size(); }
  static void give(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::vector<void*>& free = blocks();
    // A list that cannot grow hands the block back to the heap.
    if (size == sizeof(T) && free.size() < free.capacity()) {
      free.push_back(p);
      return;
    }
    if (size == sizeof(T) && free.size() < kMaxKept) {
      try {
        free.reserve(free.size() < 8 ? 8 : 2 * free.size());
        free.push_back(p);
        return;
      } catch (const std::bad_alloc&) {
      }
    }
    ::operator delete(p);
  }

 private:
  static constexpr std::size_t kMaxKept = 1024;
  static std::vector<void*>& blocks() {
    // Never destroyed: objects may be freed while the program ends.
    static std::vector<void*>* free = new std::vector<void*>();
    return *free;
  }
};

}  // namespace engine
