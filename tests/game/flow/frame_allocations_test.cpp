// A steady frame of a level in play must not touch the heap: the global operator new is replaced
// here and counts while a window of frames runs. The first few allocations keep their call stack
// so a failure names the caller. AddressSanitizer brings its own allocator, so under it the
// replacement is left out and the test skips itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "game/boot.h"
#include "game/core/event_tap.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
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

using namespace game;

namespace {

constexpr int kKeptStacks = 4000;
constexpr int kStackDepth = 48;

std::atomic<bool> g_counting{false};
std::atomic<long> g_count{0};
void* g_stacks[kKeptStacks][kStackDepth];
int g_stackDepths[kKeptStacks];
int g_stackFrames[kKeptStacks];
std::atomic<int> g_frame{0};  // the frame of the counted run that is running
thread_local bool t_inHook = false;

void noteAllocation() {
  if (!g_counting.load(std::memory_order_relaxed) || t_inHook) return;
  t_inHook = true;
  const long n = g_count.fetch_add(1, std::memory_order_relaxed);
  if (n < kKeptStacks) {
    g_stackDepths[n] = backtrace(g_stacks[n], kStackDepth);
    g_stackFrames[n] = g_frame.load(std::memory_order_relaxed);
  }
  t_inHook = false;
}

void* allocate(std::size_t size, std::size_t align) {
  noteAllocation();
  if (size == 0) size = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t))
    p = std::malloc(size);
  else if (posix_memalign(&p, align, size) != 0)
    p = nullptr;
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

// The phase of the game a frame belongs to, told by the class-wide events the game raises. The
// observer compares names only, so watching costs the heap nothing.
enum class Phase { StartPopup, Play, WinPopup, FailPopup, LevelSwitch, LevelLoad, Count };
const char* phaseName(Phase p) {
  static const char* const names[] = {"start popup", "play",         "win popup",
                                      "fail popup",  "level switch", "level load"};
  return names[static_cast<int>(p)];
}

struct Moments {
  int takes = 0, steals = 0, scores = 0, wins = 0, fails = 0, levelLoads = 0;
};

class FrameAllocations : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    EventTap::setObserver(
        [this](const std::string& name, const nlohmann::json& arg) { observe(name, arg); });
  }

  void observe(const std::string& name, const nlohmann::json& arg) {
    if (name == "onGameReset" || name == "onLevelLoaded") {
      m_LoadFrame = true;
      m_Phase = Phase::StartPopup;
      if (name == "onLevelLoaded") ++m_Moments.levelLoads;
    } else if (name == "onLevelStarted") {
      m_Phase = Phase::Play;
    } else if (name == "onLevelCompleted") {
      m_Phase = Phase::WinPopup;
      ++m_Moments.wins;
    } else if (name == "onLevelFailed") {
      m_Phase = Phase::FailPopup;
      ++m_Moments.fails;
    } else if (name == "onTaken") {
      ++m_Moments.takes;
      // A take right after the other side's release in the same frame is a steal.
      const bool byPlayer = arg.is_string() && arg.get_ref<const std::string&>() == "player";
      if (m_ReleasedFrame == engine::Time::frameCount() && byPlayer != m_ReleasedByPlayer)
        ++m_Moments.steals;
    } else if (name == "onReleasedBall") {
      m_ReleasedFrame = engine::Time::frameCount();
      m_ReleasedByPlayer = arg.is_string() && arg.get_ref<const std::string&>() == "player";
    } else if (name == "onScored") {
      ++m_Moments.scores;
    }
  }

  void boot(int level, bool bot) {
    engine::Prefs::setInt("LevelSaving", level);
    game::BootOptions options;
    options.contentDir = GRIPDUNK_CONTENT_DIR;
    options.autoplay = bot;
    options.seed = 3;
    ASSERT_TRUE(game::boot(options));
  }

  // One frame as the executable runs it (the bot's turn comes after the world's frame).
  void frame() {
    engine::World::instance().frame(1.0f / 60.0f);
    game::afterFrame();
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  void tap() {
    engine::Input::sink().pointerMove({20, 20});
    engine::Input::sink().pointerDown({20, 20}, 0);
    frame();
    engine::Input::sink().pointerUp({20, 20}, 0);
  }

  // Runs `n` frames counting heap allocations. Frames that load or unload a level (an
  // onGameReset or onLevelLoaded was raised in them) and the two after, where the new level's
  // components start and its bodies and joints are built at the first physics step, are where
  // content is built: their allocations are not counted. Neither are those of the event tap,
  // which builds its argument only because this test observes it, nor those under a caller in
  // `notYet` (listed). Returns the count and describes the first counted allocation's call
  // stack and the callers by count in *where.
  long countAllocations(int n, std::string* where, const std::vector<std::string>& notYet = {}) {
#if GRIPDUNK_COUNTS_ALLOCATIONS
    std::vector<Phase> phases;
    std::vector<bool> exempt;
    phases.reserve(static_cast<size_t>(n));
    exempt.reserve(static_cast<size_t>(n));
    int sinceLoad = 99;
    g_count = 0;
    g_counting = true;
    long loading = 0;  // allocations of the load frames, whose stacks are given up
    for (int i = 0; i < n; ++i) {
      g_frame = i;
      m_LoadFrame = false;
      const Phase before = m_Phase;
      const long start = g_count;
      frame();
      phases.push_back(m_LoadFrame                                         ? Phase::LevelLoad
                       : before == m_Phase || m_Phase == Phase::StartPopup ? before
                                                                           : m_Phase);
      if (m_LoadFrame) sinceLoad = 0;
      exempt.push_back(sinceLoad <= 2);
      if (exempt.back()) {
        loading += g_count - start;
        g_count = start;
      }
      ++sinceLoad;
    }
    g_counting = false;
    if (loading) *where += std::to_string(loading) + " allocations of level loads, not counted\n";
    const long total = g_count;
    long counted = total > kKeptStacks ? total - kKeptStacks : 0;
    std::map<std::string, std::pair<int, std::string>> callers;
    for (int i = 0; i < kKeptStacks && i < total; ++i) {
      const int f = g_stackFrames[i];
      std::string caller;
      bool forTap = false;
      const char* known = nullptr;
      for (int k = 1; k < g_stackDepths[i]; ++k) {
        const std::string name = frameName(g_stacks[i][k]);
        forTap = forTap || name.find("EventTap::") != std::string::npos;
        for (const std::string& s : notYet)
          if (!known && name.find(s) != std::string::npos) known = s.c_str();
      }
      for (int k = 1, named = 0; k < g_stackDepths[i] && named < 2; ++k) {
        const std::string name = frameName(g_stacks[i][k]);
        if (name == "?" || name.rfind("operator new", 0) == 0 || name.rfind("std::", 0) == 0 ||
            name.rfind("void std::", 0) == 0 || name.find(" std::") != std::string::npos)
          continue;
        caller += (named++ ? "  <- " : "") + name;
      }
      const bool exempted = exempt[static_cast<size_t>(f)] || forTap || known;
      if (!exempted && counted++ == 0) {
        *where += "first allocation (frame " + std::to_string(f) + ", " +
                  phaseName(phases[static_cast<size_t>(f)]) + "):\n";
        for (int k = 1; k < g_stackDepths[i]; ++k)
          *where += "  " + frameName(g_stacks[i][k]) + "\n";
      }
      auto& [k, stack] =
          callers[std::string(forTap  ? "(the test's event observer, not counted) "
                              : known ? "(known, not yet free of the heap, not counted) "
                                      : "") +
                  phaseName(phases[static_cast<size_t>(f)]) + ": " + caller];
      if (k++ == 0)
        for (int d = 1; d < g_stackDepths[i] && d < 16; ++d)
          stack += "      " + frameName(g_stacks[i][d]) + "\n";
    }
    // By count, each with the deeper stack of its first allocation.
    std::vector<std::pair<int, std::string>> byCount;
    for (const auto& [name, entry] : callers)
      byCount.push_back({entry.first, name + "\n" + entry.second});
    std::sort(byCount.rbegin(), byCount.rend());
    for (size_t i = 0; i < byCount.size() && i < 30; ++i)
      *where += std::to_string(byCount[i].first) + "x " + byCount[i].second;
    return counted;
#else
    run(n);
    (void)where;
    (void)notYet;
    return 0;
#endif
  }

  Phase m_Phase = Phase::StartPopup;
  bool m_LoadFrame = false;
  int64_t m_ReleasedFrame = -1;
  bool m_ReleasedByPlayer = false;
  Moments m_Moments;
};

#if GRIPDUNK_COUNTS_ALLOCATIONS
#define SKIP_WITHOUT_COUNT()
#else
#define SKIP_WITHOUT_COUNT() \
  GTEST_SKIP() << "AddressSanitizer replaces the allocator; the count runs in the plain builds"
#endif

// Without the bot: the start popup while the camera frames the level, then a player who leaves
// the figure hanging, then the end popups the level's finish opens, won and lost.
TEST_F(FrameAllocations, StartPopupIdlePlayAndEndPopupsMakeNoHeapAllocation) {
  SKIP_WITHOUT_COUNT();
  boot(5, false);
  run(150);  // the level is in, the camera has moved to the player, the figures have jumped
  ASSERT_EQ(m_Phase, Phase::StartPopup);
  std::string where;
  EXPECT_EQ(countAllocations(60, &where), 0) << "while the start popup shows\n" << where;

  tap();
  run(180);
  ASSERT_EQ(m_Phase, Phase::Play);
  where.clear();
  EXPECT_EQ(countAllocations(300, &where), 0) << "in idle play\n" << where;

  for (const ePlayerType winner : {ePlayerType::Player, ePlayerType::Enemy}) {
    LevelManager::Instance()->CurrentLevel()->GameFinished(winner);
    run(150);  // the finish's delay, the popup's opening
    ASSERT_EQ(m_Phase, winner == ePlayerType::Player ? Phase::WinPopup : Phase::FailPopup);
    where.clear();
    EXPECT_EQ(countAllocations(120, &where), 0) << phaseName(m_Phase) << "\n" << where;
    if (winner == ePlayerType::Player) {
      GameManager::Instance()
          ->LoadLevel();  // the next level, started, to be finished the other way
      run(240);
      tap();
      run(120);
      ASSERT_EQ(m_Phase, Phase::Play);
    }
  }
}

// The bot against the opponent level after level: climbing (every hand that reaches a hold
// sticks), takes and steals of the ball, scores, the win popup, the fades of the level switch and
// the start popups that follow. The first level of the run is played before the count: memory
// kept for reuse (joints, event entries) grows there to what a level needs.
TEST_F(FrameAllocations, ABotPlayingLevelAfterLevelMakesNoHeapAllocation) {
  SKIP_WITHOUT_COUNT();
  boot(5, true);
  for (int i = 0; i < 60 * 600 && m_Moments.levelLoads < 2; ++i) frame();
  ASSERT_EQ(m_Moments.levelLoads, 2) << "the bot did not finish the first level";
  m_Moments = Moments{};
  std::string where;
  EXPECT_EQ(countAllocations(5400, &where), 0) << where;
  // The run went through what it is meant to cover.
  EXPECT_GE(m_Moments.takes, 2);
  EXPECT_GE(m_Moments.steals, 1);
  EXPECT_GE(m_Moments.scores, 2);
  EXPECT_GE(m_Moments.wins, 1);
  EXPECT_GE(m_Moments.levelLoads, 1);
}

}  // namespace
