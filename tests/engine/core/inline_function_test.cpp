// InlineFunction: calls what it holds, moves it along and destroys it exactly once, and reads as
// empty where a std::function would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/inline_function.h"

using engine::InlineFunction;

namespace {

// Counts its live copies, to catch a callable destroyed twice or never.
struct Tracked {
  int* live;
  int value;
  explicit Tracked(int* l, int v) : live(l), value(v) { ++*live; }
  Tracked(Tracked&& o) noexcept : live(o.live), value(o.value) { ++*live; }
  Tracked(const Tracked&) = delete;
  ~Tracked() { --*live; }
  int operator()(int x) const { return value + x; }
};

TEST(InlineFunction, ReadsEmptyWhereAStdFunctionWould) {
  void (*none)() = nullptr;
  const struct {
    const char* what;
    InlineFunction<void(), 32> f;
  } cases[] = {
      {"default", {}},
      {"nullptr", nullptr},
      {"empty std::function", std::function<void()>()},
      {"null function pointer", none},
  };
  for (const auto& c : cases) EXPECT_FALSE(c.f) << c.what;
  InlineFunction<void(), 32> full = [] {};
  EXPECT_TRUE(full);
}

TEST(InlineFunction, CallsMovesAndDestroysWhatItHoldsOnce) {
  int live = 0;
  {
    InlineFunction<int(int), 32> f = Tracked(&live, 40);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(f(2), 42);

    InlineFunction<int(int), 32> g = std::move(f);
    EXPECT_FALSE(f);  // NOLINT: a moved-from function reads empty
    EXPECT_EQ(live, 1);
    EXPECT_EQ(g(1), 41);

    InlineFunction<int(int), 32> h = Tracked(&live, 7);
    EXPECT_EQ(live, 2);
    h = std::move(g);  // the one h held goes
    EXPECT_EQ(live, 1);
    EXPECT_EQ(h(0), 40);

    h = nullptr;
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(h);

    h = Tracked(&live, 1);
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
}

TEST(InlineFunction, HoldsMoveOnlyCapturesAndStateThatChanges) {
  auto owned = std::make_unique<int>(5);
  InlineFunction<int(), 32> f = [p = std::move(owned)] { return *p; };
  EXPECT_EQ(f(), 5);

  InlineFunction<int(), 16> counter = [n = 0]() mutable { return ++n; };
  counter();
  EXPECT_EQ(counter(), 2);
}

}  // namespace
