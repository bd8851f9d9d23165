#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   engine::Routine blink() {
//     co_await engine::WaitSeconds{0.5f};
//     ...
//     co_await engine::WaitFrame{};
//   }
//   startRoutine(blink());
//
// The body runs at once up to its first wait. Waits resume in the routine phase of a later
// frame (after update). A routine is stopped (its frame destroyed, never resumed) when it is
// stopped explicitly, or when its owner's object deactivates or is destroyed.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
// The web build's libc++ (emscripten 3.1) has only the Coroutines TS header.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

// Memory for routine frames: a frame that ends waits, by its size rounded up to a class, for the
// next routine of that class instead of going back to the heap, and the smaller classes have a
// few frames from the start, so starting a routine in play costs no heap. Larger frames use the
// heap as usual. The engine runs on one thread.
class RoutineFrames {
 public:
  static void* take(std::size_t size);
  static void give(void* p, std::size_t size) noexcept;
  // Frames waiting in the class of `size` (tests).
  static std::size_t kept(std::size_t size);
};

struct WaitFrame {};
struct WaitSeconds {
  float seconds = 0;
  bool unscaled = false;  // real time instead of game time
};

class Routine {
 public:
  struct promise_type {
    // What the routine waits for: resume once the frame passes `frame`, and game/real time
    // reaches `until`.
    int64_t frame = 0;
    double until = 0;
    bool unscaled = false;

    static void* operator new(std::size_t size) { return RoutineFrames::take(size); }
    static void operator delete(void* p, std::size_t size) { RoutineFrames::give(p, size); }

    Routine get_return_object() {
      return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    coro::suspend_always await_transform(WaitFrame);
    coro::suspend_always await_transform(WaitSeconds w);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_H(h) {}
  Routine(Routine&& o) noexcept : m_H(std::exchange(o.m_H, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_H) m_H.destroy();
      m_H = std::exchange(o.m_H, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (m_H) m_H.destroy();
  }
  Handle release() { return std::exchange(m_H, {}); }

 private:
  Handle m_H;
};

// Identifies a started routine; 0 means none.
using RoutineId = uint64_t;

}  // namespace engine
