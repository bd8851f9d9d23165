// A steady frame of a level in play must not touch the heap: the global operator new is replaced
// here and counts while a window of frames runs. The first few allocations keep their call stack
// so a failure names the caller. AddressSanitizer brings its own allocator, so under it the
// replacement is left out and the test skips itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <vector>
#include <new>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "tests/game/game_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define GRIPDUNK_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRIPDUNK_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef GRIPDUNK_COUNTS_ALLOCATIONS
#define GRIPDUNK_COUNTS_ALLOCATIONS 1
#endif

#if GRIPDUNK_COUNTS_ALLOCATIONS
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

namespace {

constexpr int kKeptStacks = 4000;
constexpr int kStackDepth = 48;

std::atomic<bool> g_counting{false};
std::atomic<long> g_count{0};
void* g_stacks[kKeptStacks][kStackDepth];
int g_stackDepths[kKeptStacks];
thread_local bool t_inHook = false;

void noteAllocation() {
  if (!g_counting.load(std::memory_order_relaxed) || t_inHook) return;
  t_inHook = true;
  const long n = g_count.fetch_add(1, std::memory_order_relaxed);
  if (n < kKeptStacks) g_stackDepths[n] = backtrace(g_stacks[n], kStackDepth);
  t_inHook = false;
}

void* allocate(std::size_t size, std::size_t align) {
  noteAllocation();
  if (size == 0) size = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t)) p = std::malloc(size);
  else if (posix_memalign(&p, align, size) != 0) p = nullptr;
  return p;
}

std::string frameName(void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_sname) return "?";
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : info.dli_sname;
  std::free(demangled);
  if (name.size() > 160) name.resize(160);
  return name;
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = allocate(size, 0)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  if (void* p = allocate(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(a));
}
// Our operator new takes its memory from malloc, so free is the matching release; GCC cannot
// see that through the replacement and warns when it inlines a delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif  // GRIPDUNK_COUNTS_ALLOCATIONS

namespace {

class FrameAllocations : public gametest::GameTest {
 protected:
  // Boots the game on `level`, closes the start popup with a tap and lets the start (the jump,
  // the camera's move to the player, the first tweens) play out.
  void startLevel(int level) {
    engine::Prefs::setInt("LevelSaving", level);
    loadGameScene();
    seconds(2.5);
    engine::Input::sink().pointerMove({20, 20});
    engine::Input::sink().pointerDown({20, 20}, 0);
    frames(1);
    engine::Input::sink().pointerUp({20, 20}, 0);
    seconds(3);
  }

#if GRIPDUNK_COUNTS_ALLOCATIONS
  // Heap allocations made by `n` frames, with the call stacks of the first few.
  // Allocations on the steady path over `n` frames; those made because the game started
  // something (a call below one of `started` on the stack) are listed in `where` but not
  // counted. Beyond the kept stacks every allocation counts.
  long countAllocations(int n, const std::vector<std::string>& started, std::string* where) {
    g_count = 0;
    g_counting = true;
    frames(n);
    g_counting = false;
    const long total = g_count;
    long steady = total > kKeptStacks ? total - kKeptStacks : 0;
    // Callers by count: the first two frames outside the allocator and the standard library.
    std::map<std::string, int> callers;
    for (int i = 0; i < kKeptStacks && i < total; ++i) {
      std::string caller, because;
      for (int f = 1, named = 0; f < g_stackDepths[i]; ++f) {
        const std::string name = frameName(g_stacks[i][f]);
        for (const std::string& s : started)
          if (because.empty() && name.find(s) != std::string::npos) because = s;
        if (named >= 2 || name == "?" || name.rfind("operator new", 0) == 0 || name.rfind("std::", 0) == 0 ||
            name.rfind("void std::", 0) == 0 || name.find(" std::") != std::string::npos)
          continue;
        caller += (named++ ? "  <- " : "") + name;
      }
      if (because.empty() && steady++ == 0) {
        *where += "first steady allocation:\n";
        for (int f = 1; f < g_stackDepths[i]; ++f) *where += "  " + frameName(g_stacks[i][f]) + "\n";
      }
      ++callers[(because.empty() ? "STEADY " : "started by " + because + ": ") + caller];
    }
    std::vector<std::pair<int, std::string>> byCount;
    for (const auto& [name, k] : callers) byCount.push_back({k, name});
    std::sort(byCount.rbegin(), byCount.rend());
    for (size_t i = 0; i < byCount.size() && i < 30; ++i)
      *where += std::to_string(byCount[i].first) + "x " + byCount[i].second + "\n";
    const long count = steady;
    return count;
  }
#endif
};

// Level 5 is a competition: the player's figure and the opponent both move, the ball is in play.
TEST_F(FrameAllocations, ASteadyCompetitionFrameMakesNoHeapAllocation) {
#if !GRIPDUNK_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "AddressSanitizer replaces the allocator; the count runs in the plain builds";
#else
  startLevel(5);
  ASSERT_NE(std::find(events.begin(), events.end(), "onLevelStarted"), events.end());
  // What the figures start as they play: a hand's stick (its cast, joint and effect), the opponent's
  // change of state (its subscriptions and the automation report), objects and sounds that
  // switch on, a take, a release and a score of the ball (the basket, the delayed calls), what is
  // destroyed. Anything else a frame does must come without the heap.
  const std::vector<std::string> started = {"StickablePart::Stick", "StateHandler::changeState",
                                            "GameObject::setActive", "World::enableComponent",
                                            "ParticleSystem::play", "Mixer::", "SpringJoint::build",
                                            "Basket::onTriggerEnter", "Ball::Score", "Ball::disappear", "Ball::comeBack",
                                            "GrabbingHand::take", "GrabbingHand::release", "EventTap::",
                                            "Component::~Component", "::removeKey"};
  std::string where;
  EXPECT_EQ(countAllocations(300, started, &where), 0) << where;
#endif
}

}  // namespace
