#include "engine/core/routine.h"

#include <new>

namespace engine {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB
// Frames made up front in each class up to kPrimedUpTo bytes, and the most kept in one class.
constexpr std::size_t kPrimed = 4;
constexpr std::size_t kPrimedUpTo = 1024;
constexpr std::size_t kMaxKept = 256;

struct Block {
  Block* next;
};

struct Pool {
  Block* head[kClasses] = {};
  std::size_t count[kClasses] = {};

  Pool() {
    for (std::size_t c = 0; c * kClassBytes < kPrimedUpTo; ++c)
      for (std::size_t i = 0; i < kPrimed; ++i) push(c, ::operator new((c + 1) * kClassBytes));
  }
  void push(std::size_t c, void* p) {
    head[c] = ::new (p) Block{head[c]};
    ++count[c];
  }
};

// Never destroyed: a frame may end while the program does.
Pool& pool() {
  static Pool* p = new Pool();
  return *p;
}

// The class of a frame of `size` bytes; kClasses when it is too large for one.
std::size_t classOf(std::size_t size) {
  const std::size_t c = size == 0 ? 0 : (size - 1) / kClassBytes;
  return c < kClasses ? c : kClasses;
}

}  // namespace

void* RoutineFrames::take(std::size_t size) {
  const std::size_t c = classOf(size);
  if (c == kClasses) return ::operator new(size);
  Pool& p = pool();
  if (Block* b = p.head[c]) {
    p.head[c] = b->next;
    --p.count[c];
    return b;
  }
  return ::operator new((c + 1) * kClassBytes);
}

void RoutineFrames::give(void* ptr, std::size_t size) noexcept {
  if (!ptr) return;
  const std::size_t c = classOf(size);
  Pool& p = pool();
  if (c == kClasses || p.count[c] >= kMaxKept) {
    ::operator delete(ptr);
    return;
  }
  p.push(c, ptr);
}

std::size_t RoutineFrames::kept(std::size_t size) {
  const std::size_t c = classOf(size);
  return c == kClasses ? 0 : pool().count[c];
}

}  // namespace engine
