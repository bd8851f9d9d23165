/*
 * Exercises the small static helpers for searching, clamping, formatting, random draws, copying
 * components and wiring UI. Two component types, one derived from the other, are registered with
 * the reflection system so that the copy helpers can be tried on own and on inherited fields. The
 * fixture collects log lines, and several tests check those as well as the returned values,
 * because many helpers answer bad input with a neutral result plus an error. Where errors are
 * counted, the log is cleared first. The random tests rely on enough draws to make a chance
 * failure negligible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/core/reflect.h"
#include "game/core/extensions/array_extension.h"
#include "game/core/extensions/button_extension.h"
#include "game/core/extensions/component_extension.h"
#include "game/core/extensions/data_range_extension.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/extensions/float_extension.h"
#include "game/core/extensions/image_extension.h"
#include "game/core/extensions/int_extension.h"
#include "game/core/extensions/list_extension.h"
#include "game/core/extensions/ray_hit_extension.h"
#include "game/core/extensions/string_extension.h"
#include "game/core/extensions/ui_rect_extension.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using namespace Extensions;
using engine::GameObject;

class Copyable : public engine::Component {
  ENGINE_COMPONENT(Copyable, engine::Component)
 public:
  int own = 0;
};
// Registration is what makes a field visible to the copy helpers.
ENGINE_TYPE(Copyable, "Copyable") { t.field("own", &Copyable::own); }

// Registers only extra, while own stays with the base type's registration. That split lets a test
// tell a copy of the exact type's fields from one that also takes the inherited ones.
class CopyableChild : public Copyable {
  ENGINE_COMPONENT(CopyableChild, Copyable)
 public:
  float extra = 0;
};
ENGINE_TYPE(CopyableChild, "CopyableChild") { t.field("extra", &CopyableChild::extra); }

class ExtensionsTest : public gametest::GameTest {};

// The root has two branches, A and B, each holding a Target with a Deeper below it. No Target sits
// directly under the root, so the search enters the branches in child order and A's is found
// first.
TEST_F(ExtensionsTest, FindDeepChildPrefersDirectChildrenThenSearchesSubtreesInOrder) {
  GameObject* root = GameObject::create("Root");
  GameObject* a = GameObject::create("A", &root->transform());
  GameObject* deepTarget = GameObject::create("Target", &a->transform());
  GameObject* b = GameObject::create("B", &root->transform());
  GameObject* directTarget = GameObject::create("Target", &b->transform());
  GameObject::create("Deeper", &deepTarget->transform());
  GameObject* deeper2 = GameObject::create("Deeper", &directTarget->transform());
  EXPECT_EQ(FindingChildExtension::FindDeepChild(&root->transform(), "Target"),
            &deepTarget->transform());
  EXPECT_EQ(FindingChildExtension::FindDeepChild(&b->transform(), "Target"),
            &directTarget->transform());
  // A direct child wins over an earlier subtree's deeper match.
  GameObject* late = GameObject::create("Deeper", &root->transform());
  EXPECT_EQ(FindingChildExtension::FindDeepChild(&root->transform(), "Deeper"), &late->transform());
  EXPECT_EQ(FindingChildExtension::FindDeepChild(&b->transform(), "Deeper"), &deeper2->transform());
  // A null root gives null, and the empty log at the end shows that it does so quietly.
  EXPECT_EQ(FindingChildExtension::FindDeepChild(nullptr, "Target"), nullptr);
  // Asked for a GameObject, the search returns the found node's object itself instead of looking
  // for a component on it.
  EXPECT_EQ(FindingChildExtension::FindDeepChild<GameObject>(&root->transform(), "B"), b);
  EXPECT_TRUE(m_Logs.empty());
}

// The message is the same whether the name is missing or the object exists without the component,
// as with Plain. The successful search adds no line, hence exactly two errors.
TEST_F(ExtensionsTest, TypedFindDeepChildLogsWhenTheNameOrTheComponentIsMissing) {
  GameObject* root = GameObject::create("Root");
  GameObject* plain = GameObject::create("Plain", &root->transform());
  auto* c = GameObject::create("WithCopyable", &root->transform())->addComponent<Copyable>();
  EXPECT_EQ(FindingChildExtension::FindDeepChild<Copyable>(&root->transform(), "WithCopyable"), c);
  EXPECT_EQ(FindingChildExtension::FindDeepChild<Copyable>(&root->transform(), "Plain"), nullptr);
  EXPECT_EQ(FindingChildExtension::FindDeepChild<Copyable>(&root->transform(), "Nowhere"), nullptr);
  EXPECT_EQ(
      logTexts(engine::LogLevel::Error),
      (std::vector<std::string>{"FindDeepChild didn't find: 'Plain' on SceneObject: 'Root'",
                                "FindDeepChild didn't find: 'Nowhere' on SceneObject: 'Root'"}));
  (void)plain;
}

// The angle and both bounds are first brought into the range above -180 up to 180, and only then
// clamped. So 200 becomes -160 and is raised to -30, bounds of 370 and 380 act as 10 and 20, and
// for 540 in [0, 360] the angle becomes 180 while the maximum becomes 0, which gives 0.
TEST_F(ExtensionsTest, ClampAngleWrapsEachValueFirstAndTerminatesForAnyFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float angle, min, max, want;
  };
  for (const Case& c : {Case{350, -30, 30, -10}, Case{200, -30, 30, -30}, Case{360, -10, 10, 0},
                        Case{720, -10, 10, 0}, Case{-350, -30, 30, 10}, Case{180, -180, 180, 180},
                        Case{540, 0, 360, 0}, Case{10, 370, 380, 10},
                        Case{-180, -179, 179, 179},   // -180 wraps to 180, above the maximum
                        Case{1e30f, -179, 179, 120},  // exactly 1e30f mod 360
                        Case{-1e-10f, -30, 30, 0}}) {
    SCOPED_TRACE(testing::Message() << c.angle << " in [" << c.min << ", " << c.max << "]");
    EXPECT_FLOAT_EQ(FloatExtension::ClampAngle(c.angle, c.min, c.max), c.want);
  }
  // Non-finite values never loop; they come out as NaN.
  EXPECT_TRUE(std::isnan(FloatExtension::ClampAngle(inf, -30, 30)));
  EXPECT_TRUE(std::isnan(FloatExtension::ClampAngle(-inf, -30, 30)));
  EXPECT_TRUE(std::isnan(FloatExtension::ClampAngle(nan, -30, 30)));
  // Comparisons with NaN are false, so that side of the clamp has no effect and 20 passes through.
  EXPECT_FLOAT_EQ(FloatExtension::ClampAngle(20, -inf, 30),
                  20);  // an infinite bound becomes NaN: clamps nothing
  // At this size neighbouring floats lie much further apart than 360, so subtracting or adding 360
  // step by step would change nothing and loop forever. The wrap has to agree with an exact
  // remainder.
  EXPECT_FLOAT_EQ(
      FloatExtension::ClampAngle(-std::numeric_limits<float>::max(), -179, 179),
      FloatExtension::ClampAngle(std::fmod(-std::numeric_limits<float>::max(), 360.0f), -179, 179));
}

TEST_F(ExtensionsTest, SmallHelpers) {
  // Both ends belong to the range. Reversed bounds are not swapped: 5 is not between 6 and 4.
  EXPECT_TRUE(IntExtension::IsBetween(5, 5, 5));
  EXPECT_TRUE(IntExtension::IsBetween(4, 3, 5));
  EXPECT_FALSE(IntExtension::IsBetween(5, 6, 4));
  EXPECT_FALSE(IntExtension::IsBetween(7, 3, 5));

  int a = 1, b = 2;
  std::vector<int*> withNone{nullptr, &a};
  // A null element is not reported as contained even though the array holds one, and a null array
  // contains nothing.
  EXPECT_FALSE(ArrayExtension::Contains<int*>(&withNone, nullptr));
  EXPECT_TRUE(ArrayExtension::Contains<int*>(&withNone, &a));
  EXPECT_FALSE(ArrayExtension::Contains<int*>(&withNone, &b));
  EXPECT_FALSE(ArrayExtension::Contains<int*>(nullptr, &a));

  EXPECT_EQ(StringExtension::Formatted("/ {0}", 5), "/ 5");
  // Placeholders pick arguments by index, so their order in the text is free.
  EXPECT_EQ(StringExtension::Formatted("{1}-{0}", "a", 2), "2-a");

  std::vector<int> v{1, 2, 3};
  ListExtension::Swap(v, 0, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

TEST_F(ExtensionsTest, RandomDrawsCoverTheirWholeRange) {
  std::set<int> ints;
  // Both ends can be drawn. With even draws, the chance that 200 of them miss one of the three
  // values is about 2 in 10^35.
  for (int i = 0; i < 200; ++i) ints.insert(DataRangeExtension::GetRandom(DataRange<int>(2, 4)));
  EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
  for (int i = 0; i < 100; ++i) {
    const float f = DataRangeExtension::GetRandom(DataRange<float>(0.5f, 1.5f));
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  // Every order of three elements comes out of the shuffle, and nothing is lost.
  std::map<std::vector<int>, int> orders;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> list{1, 2, 3};
    ListExtension::Shuffle(list);
    ++orders[list];
  }
  EXPECT_EQ(orders.size(), 6u);
  // An even shuffle gives each of the six orders about 100 times in 600 runs, with a standard
  // deviation of about 9. A floor of 50 is more than five deviations below that, so it catches a
  // biased shuffle without failing by chance.
  for (auto& [order, count] : orders) EXPECT_GT(count, 50) << order[0] << order[1] << order[2];
  std::vector<int> one{7};
  EXPECT_EQ(ListExtension::GetRandomItem(one), 7);
}

TEST_F(ExtensionsTest, SlopeAngleIsTrueOnlyForTiltedSurfacesBelowTheMaximum) {
  const float r = glm::radians(10.0f);
  const glm::vec3 tilted(std::sin(r), std::cos(r), 0);
  // The helper needs only a normal member, so this stands in for a physics hit. It also accepts a
  // bare normal vector, as the last check shows.
  struct Hit {
    glm::vec3 normal;
  };
  for (float max : {0.0f, 5.0f, 45.0f, 90.0f, 180.0f})
    EXPECT_FALSE(RayHitExtension::IsSlopeAngle(Hit{{0, 1, 0}}, max));
  EXPECT_TRUE(RayHitExtension::IsSlopeAngle(Hit{tilted}, 45));
  // The surface is tilted by 10 degrees, which is above a maximum of 5 and so too steep.
  EXPECT_FALSE(RayHitExtension::IsSlopeAngle(Hit{tilted}, 5));
  EXPECT_FALSE(RayHitExtension::IsSlopeAngle(glm::vec3(0), 45));  // no normal: angle 0
}

TEST_F(ExtensionsTest, CopyOfCopiesOnlyTheExactTypesOwnFields) {
  GameObject* o = GameObject::create("O");
  auto* src = o->addComponent<CopyableChild>();
  src->own = 3;
  src->extra = 2.5f;
  auto* dst = o->addComponent<CopyableChild>();
  // The helper returns the destination, so calls can be chained.
  EXPECT_EQ(ComponentExtension::GetCopyOf(dst, src), dst);
  EXPECT_FLOAT_EQ(dst->extra, 2.5f);
  EXPECT_EQ(dst->own, 0);  // inherited: not copied
  Copyable* base = o->addComponent<Copyable>();
  // The source is really a CopyableChild, although the call treats it as a Copyable. The types
  // must match exactly, so the result is null.
  EXPECT_EQ(ComponentExtension::GetCopyOf<Copyable>(base, src), nullptr);
  // Adds a component of the source's type to the new object and fills it in one step.
  auto* added = ComponentExtension::AddComponent(GameObject::create("P"), src);
  ASSERT_NE(added, nullptr);
  EXPECT_FLOAT_EQ(added->extra, 2.5f);
}

struct Clicks {
  int count = 0;
  void click() { ++count; }
};

TEST_F(ExtensionsTest, UiHelpers) {
  GameObject* o = GameObject::create("Button");
  auto* button = o->addComponent<engine::Button>();
  Clicks clicks;
  // Wiring the same handler twice is not merged, so one click counts twice.
  ButtonExtension::Set(button, &clicks, &Clicks::click);
  ButtonExtension::Set(button, &clicks, &Clicks::click);
  button->onClick.raise();
  EXPECT_EQ(clicks.count, 2);
  // Remove takes away one of the two registrations: the next click adds one, from 2 to 3. Had both
  // gone, the count would have stayed at 2.
  ButtonExtension::Remove(button, &clicks, &Clicks::click);
  button->onClick.raise();
  EXPECT_EQ(clicks.count, 3);
  ButtonExtension::Set<Clicks>(nullptr, &clicks,
                               &Clicks::click);  // nothing to wire: nothing happens

  auto* image = o->addComponent<engine::Image>();
  image->setColor({0.1f, 0.2f, 0.3f, 1});
  // Only the alpha changes; the three colour channels keep their values.
  ImageExtension::SetAlpha(image, 0.25f);
  EXPECT_EQ(image->color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));

  auto* rect = GameObject::create("Rect")->addComponent<engine::RectTransform>();
  // Each setter returns the rectangle, which allows the nesting. Left and bottom go into offsetMin
  // as given, while right and top are stored negated in offsetMax, because insets from those edges
  // run in the negative direction: 20 and 40 become -20 and -40.
  UiRectExtension::Top(
      UiRectExtension::Bottom(UiRectExtension::Right(UiRectExtension::Left(*rect, 10), 20), 30),
      40);
  EXPECT_EQ(rect->offsetMin(), glm::vec2(10, 30));
  EXPECT_EQ(rect->offsetMax(), glm::vec2(-20, -40));
}

}  // namespace

// Covers input the helpers can't serve: empty lists, ranges at the limits of int and malformed
// format strings.
TEST_F(ExtensionsTest, HelpersGivenWhatTheyCannotUseLogInsteadOfCrashing) {
  std::vector<int> empty;
  const std::vector<std::string> emptyNames;
  m_Logs.clear();
  EXPECT_EQ(ListExtension::GetRandomItem(empty), 0);
  // The result is a reference, so there must be something to refer to even when the list is empty.
  // The next call has to give 0 again and not the 5 written here.
  ListExtension::GetRandomItem(empty) = 5;  // a caller writing to it harms nothing
  EXPECT_EQ(ListExtension::GetRandomItem(empty), 0);
  EXPECT_EQ(ListExtension::GetRandomItem(emptyNames), "");
  // One error for each of the four calls above, including the one that was written to.
  EXPECT_EQ(logTexts(engine::LogLevel::Error).size(), 4u);
  EXPECT_TRUE(logged(engine::LogLevel::Error, "ListExtension.GetRandomItem: the list is empty"));

  // Ranges that end at the ends of int: Max + 1 would overflow.
  struct Range {
    int min, max;
  };
  const Range ranges[] = {{INT32_MAX, INT32_MAX},
                          {INT32_MAX - 1, INT32_MAX},
                          {INT32_MIN, INT32_MIN},
                          {INT32_MIN, INT32_MAX},
                          {5, 5}};
  for (const Range& r : ranges) {
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
      const int v = DataRangeExtension::GetRandom(DataRange<int>(r.min, r.max));
      EXPECT_GE(v, r.min);
      EXPECT_LE(v, r.max);
      seen.insert(v);
    }
    // The subtraction is done in 64 bits because the full int range would overflow 32. Only the
    // two-value range is checked for completeness: with even draws, 64 of them miss one of the
    // values with a chance of 2 to the power -63.
    if (r.max - static_cast<int64_t>(r.min) == 1) {
      EXPECT_EQ(seen.size(), 2u);
    }
  }

  m_Logs.clear();
  struct Format {
    const char* format;
    const char* result;
  };
  // With a single argument each of these is invalid: an index without an argument, an unclosed or
  // stray brace, or an unsupported format specifier. The text then comes back whole, so even the
  // valid {0} in the first one stays unreplaced, and each logs one error.
  const Format formats[] = {
      {"{0} of {1}", "{0} of {1}"}, {"{2}", "{2}"}, {"{", "{"}, {"}x", "}x"}, {"{0:Q}", "{0:Q}"}};
  for (const Format& f : formats)
    EXPECT_EQ(StringExtension::Formatted(f.format, 1), f.result) << f.format;
  EXPECT_EQ(logTexts(engine::LogLevel::Error).size(), 5u);
  EXPECT_EQ(StringExtension::Formatted("{0} of {0}", 3), "3 of 3");
}
