/*
 * Checks where UI rectangles land on screen, against pixel values worked out by hand. The fixture
 * tests hang rectangles under a 1000 x 500 canvas, change them through setters, Transforms, the
 * screen size or the canvas scale, and read the result back as corners, anchored values, hit tests
 * or counts of layout passes. Within a test the same rectangles are usually changed step by step,
 * so later numbers depend on earlier steps and their order. The scaler's formula is checked on its
 * own, without a canvas.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

struct Box {
  glm::vec2 min, max;
};
// Axis-aligned bounds of the corners, with the corners' order checked.
Box bounds(const RectTransform& r) {
  auto c = r.worldCorners();
  // Smallest and largest x and y are taken over all four corners, so a turned rectangle gives the
  // upright box around it.
  Box b{glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])),
        glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
  return b;
}
// Layout is float arithmetic, so a thousandth of a pixel of error is allowed on each axis.
void expectNear(glm::vec2 a, glm::vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}
void expectBox(const RectTransform& r, glm::vec2 min, glm::vec2 max) {
  Box b = bounds(r);
  expectNear(b.min, min, "min");
  expectNear(b.max, max, "max");
}

// Inside the tests the name Layout means this class and hides the fixture's struct of the same
// name, which is why the case table has to write UiTest::Layout.
class Layout : public UiTest {};

// On a 1000 x 500 screen at scale 1 (the canvas's pivot sits at (500, 250)).
TEST_F(Layout, AnchorsOffsetsAndPivotPlaceTheRectangle) {
  struct Case {
    const char* what;
    UiTest::Layout in;
    glm::vec2 min, max;
  };
  // The inner braces fill anchorMin, anchorMax, pivot, anchored position and size delta, in that
  // order. Size is the anchor span plus the size delta, and the pivot sits at its own fraction of
  // that span plus the position. In the partial stretch the span is 250 to 750 by 0 to 500, so the
  // size is 500 x 400 and pivot (0, 1) lands on (250 + 5, 500 - 5) = (255, 495), giving the box
  // (255, 95) to (755, 495).
  const std::vector<Case> cases = {
      {"stretch with an inset",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
       {10, 20},
       {990, 480}},
      {"bottom-left point", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20}, {110, 70}},
      {"top-right point, pivot at the top-right",
       {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}},
       {895, 445},
       {995, 495}},
      {"centre",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
       {450, 200},
       {550, 300}},
      {"horizontal stretch, pivot at the bottom",
       {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-100, 60}},
       {50, 260},
       {950, 320}},
      {"partial stretch, pivot top-left",
       {{0.25f, 0}, {0.75f, 1}, {0, 1}, {5, -5}, {0, -100}},
       {255, 95},
       {755, 495}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* r = rect(c.what, m_CanvasObject->transform(), c.in);
    expectBox(*r, c.min, c.max);
    EXPECT_NEAR(r->rect().width(), c.max.x - c.min.x, 1e-3f);
    // The Transform carries the pivot's screen position.
    const glm::vec2 pivotPx = c.min + (c.max - c.min) * c.in.pivot;
    // For the top-right row this is (895, 445) + (100, 50) * (1, 1) = (995, 495), and the
    // rectangle's own position() has to agree with its Transform.
    expectNear(glm::vec2(r->transform().position()), pivotPx, "pivot");
    expectNear(glm::vec2(r->position()), pivotPx, "position()");
  }
}

TEST_F(Layout, NestedRectanglesFollowTheParentsScaleAndRotation) {
  RectTransform* panel = rect("Panel", m_CanvasObject->transform(),
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}, {100, 50}, {400, 200}});
  RectTransform* fill =
      rect("Fill", panel->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
  RectTransform* badge =
      rect("Badge", panel->transform(), {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}});
  // The panel's pivot is at (500 + 100, 250 + 50) = (600, 300), with a quarter of its 400 width to
  // the left, so it starts at x 500. Fill loses 40 on each axis, 20 a side. Badge hangs from the
  // panel's top-left corner (500, 400), moved by (10, -10).
  expectBox(*panel, {500, 200}, {900, 400});
  expectBox(*fill, {520, 220}, {880, 380});
  expectBox(*badge, {510, 340}, {560, 390});

  // Scale and rotation act about the panel's pivot, (600, 300).
  panel->transform().setLocalScale({2, 2, 1});
  // Distances from (600, 300) double: the left edge goes from 100 to 200 away, to x 400, and the
  // right edge from 300 to 600 away, to x 1200.
  expectBox(*panel, {400, 100}, {1200, 500});
  expectBox(*fill, {440, 140}, {1160, 460});
  panel->transform().setLocalScale({1, 1, 1});
  panel->transform().setLocalEulerAngles({0, 0, 90});
  // Corner 0 is the bottom-left and corner 1 the top-left of the unturned rectangle; the numbering
  // turns with it.
  auto c = badge->worldCorners();
  expectNear(c[1], {510, 210}, "badge top-left turned a quarter");  // local (-90, 90) -> (-90, -90)
  // It was at (510, 340), local (-90, 40), and a quarter turn makes that (-40, -90).
  expectNear(c[0], {560, 210}, "badge bottom-left");

  // A parent that grows takes its stretched children along; point-anchored ones keep their offset.
  panel->transform().setLocalEulerAngles({0, 0, 0});
  // The pivot stays at x 600, so of the 200 extra units a quarter goes left and three quarters go
  // right. Badge follows the left edge from 500 to 450 and keeps its size.
  panel->setSizeDelta({600, 200});
  expectBox(*panel, {450, 200}, {1050, 400});
  expectBox(*fill, {470, 220}, {1030, 380});
  expectBox(*badge, {460, 340}, {510, 390});
}

TEST_F(Layout, OffsetsAndSizeAreAnotherViewOfAnchoredPositionAndSizeDelta) {
  RectTransform* r =
      rect("R", m_CanvasObject->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  r->setOffsetMin({10, 20});
  r->setOffsetMax({-30, -40});
  expectBox(*r, {10, 20}, {970, 460});
  // Size delta is offsetMax minus offsetMin, and the anchored position is offsetMin plus the size
  // delta times the pivot: 10 - 40 * 0.5 = -10 and 20 - 60 * 0.5 = -10.
  expectNear(r->sizeDelta(), {-40, -60}, "sizeDelta");
  expectNear(r->anchoredPosition(), {-10, -10}, "anchoredPosition");
  expectNear(r->offsetMin(), {10, 20}, "offsetMin");
  expectNear(r->offsetMax(), {-30, -40}, "offsetMax");

  RectTransform* bar = rect("Bar", m_CanvasObject->transform(),
                            {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // setSize asks for a final size, so the anchor span has to come off first: 300 - 1000 = -700
  // across, while the vertical anchors meet and leave 50 as it is.
  bar->setSize({300, 50});
  expectNear(bar->rect().size, {300, 50}, "size");
  expectNear(bar->sizeDelta(), {-700, 50}, "sizeDelta under stretched anchors");
}

TEST_F(Layout, WorldPositionWritesAndTransformMovesBecomeAnchoredPositions) {
  RectTransform* left =
      rect("Left", m_CanvasObject->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
  RectTransform* right =
      rect("Right", m_CanvasObject->transform(), {{1, 0}, {1, 0}, {1, 0}, {-100, 100}, {200, 200}});
  RectTransform* coin =
      rect("Coin", left->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
  expectNear(coin->worldCenter(), {200, 200}, "start");

  // Left spans (100, 100) to (300, 300), so Coin's anchor is at (200, 200) and a world position of
  // (250, 150) is (50, -50) from it.
  coin->setPosition({250, 150, 0});
  expectNear(coin->anchoredPosition(), {50, -50}, "after setPosition");
  expectNear(coin->worldCenter(), {250, 150}, "after setPosition");

  // Through the Transform, as tweens and re-parenting do.
  coin->transform().setPosition({300, 300, 0});
  expectNear(coin->anchoredPosition(), {100, 100}, "after a Transform move");
  // With true the world position is kept and the anchored position is worked out anew. Right spans
  // (700, 100) to (900, 300), which puts its centre at (800, 200).
  coin->transform().setParent(&right->transform(), true);
  expectNear(coin->worldCenter(), {300, 300}, "re-parented keeping the world position");
  expectNear(coin->anchoredPosition(), {300 - 800, 300 - 200},
             "relative to the new parent's centre");
  // With false the local values are kept instead, so (-500, 100) is now measured from Left's
  // centre (200, 200), which gives (-300, 300).
  coin->transform().setParent(&left->transform(), false);
  expectNear(coin->anchoredPosition(), {-500, 100}, "re-parented keeping local values");
  expectNear(coin->worldCenter(), {-300, 300}, "...so it moves with the layout");
}

// The per-frame layout pass only walks trees in which a rectangle was moved through its
// Transform or something was re-parented; setters lay out what they change themselves.
TEST_F(Layout, FramesLayOutOnlyTheTreesWhereSomethingMoved) {
  RectTransform* a =
      rect("A", m_CanvasObject->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50}});
  // A second root canvas, so that a pass over one tree can be told from a pass over both.
  GameObject* otherObject = GameObject::create("Other");
  otherObject->addComponent<Canvas>();
  RectTransform* b =
      rect("B", otherObject->transform(), {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
  // Takes in whatever the setup left pending, so the first case starts from a settled state.
  frame();
  const auto passes = [] { return Canvas::layoutPasses(); };

  struct Case {
    const char* what;
    std::function<void()> change;
    uint64_t trees;  // laid out by the next frame
  };
  // The cases run in order on the same two rectangles. Re-parenting comes last because it moves B
  // out of its own canvas and under A.
  const Case cases[] = {
      {"a quiet frame", [] {}, 0},
      {"an anchored move (the setter applies it)",
       [&] {
         a->setAnchoredPosition({120, 80});
       },
       0},
      {"a size change (the setter lays the subtree out)",
       [&] {
         b->setSizeDelta({60, 40});
       },
       0},
      {"a Transform move in one tree",
       [&] {
         a->transform().setPosition({300, 200, 0});
       },
       1},
      {"a Transform move in both",
       [&] {
         a->transform().setPosition({310, 210, 0});
         b->transform().setLocalPosition({5, 5, 0});
       },
       2},
      {"a re-parenting", [&] { b->transform().setParent(&a->transform(), true); }, 1},
  };
  for (const Case& c : cases) {
    c.change();
    // Read after the change, so work a setter does at once is not counted as the frame's.
    const uint64_t before = passes();
    frame();
    EXPECT_EQ(passes() - before, c.trees) << c.what;
    // Nothing is left over for the frame after.
    const uint64_t after = passes();
    frame();
    EXPECT_EQ(passes(), after) << c.what << ", the frame after";
  }
  // The moves were taken in: A sits where it was put, and a new screen size keeps it there.
  Display::setScreenSize(2000, 1000);
  frame();
  // A has its pivot and anchors at the bottom left, so its position is its lower corner, the
  // centre is half of 50 further on, and a larger screen does not shift it.
  expectNear(a->worldCenter(), {310 + 25, 210 + 25}, "A after its Transform move");
  expectNear(a->anchoredPosition(), {310, 210}, "A's anchored position");
}

TEST_F(Layout, ScreenAndScaleChangesLayTheTreeOutAgain) {
  RectTransform* stretch = rect("Stretch", m_CanvasObject->transform(),
                                {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}});
  RectTransform* corner =
      rect("Corner", m_CanvasObject->transform(), {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
  RectTransform* moved =
      rect("Moved", m_CanvasObject->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
  moved->transform().setPosition({40, 60, 0});  // not read back before the screen changes

  Display::setScreenSize(2000, 1000);
  // Read first, so this very read notices the new screen.
  expectNear(moved->anchoredPosition(), {40, 60}, "a Transform move survives the re-layout");
  expectBox(*moved, {40, 60}, {50, 70});
  expectBox(*stretch, {10, 20}, {1990, 980});
  expectBox(*corner, {10, 20}, {110, 70});

  m_Canvas->setScaleFactor(2);
  // The canvas measures itself in units, 2000 x 1000 pixels / 2, and children are laid out in
  // those units before scaling. Corner's (10, 20) to (110, 70) therefore doubles in pixels.
  EXPECT_EQ(m_Canvas->rect().size, glm::vec2(1000, 500));
  expectBox(*stretch, {20, 40}, {1980, 960});
  expectBox(*corner, {20, 40}, {220, 140});

  // A scaler on the canvas takes over the factor.
  auto* scaler = m_CanvasObject->addComponent<CanvasScaler>();
  // Both axis ratios are 2 here, so the result does not depend on the scaler's weighting.
  scaler->setReferenceResolution({1000, 500});
  EXPECT_FLOAT_EQ(m_Canvas->scaleFactor(), 2.0f);
  // The factor was already 2 by hand; 0.5 can only have come from the scaler.
  scaler->setReferenceResolution({4000, 2000});
  EXPECT_FLOAT_EQ(m_Canvas->scaleFactor(), 0.5f);
  expectBox(*corner, {5, 10}, {55, 35});
}

TEST(CanvasScaler, FactorIsTheWeightedLogAverageOfTheAxisRatios) {
  struct Case {
    glm::vec2 screen, reference;
    float match, factor;
  };
  // With ratios w and h the factor is w^(1 - match) * h^match. For 1536 x 2048 against 1080 x 1920
  // they are 1.4222 and 1.0667; at 0.5 that is the root of their product, 1.2317, where a plain
  // average would give 1.2444. A match of 3 acts as 1, and -1 as 0.
  const std::vector<Case> cases = {
      {{1080, 1920}, {1080, 1920}, 0.0f, 1.0f},
      {{540, 960}, {1080, 1920}, 0.3f, 0.5f},          // same shape: the weighting does not matter
      {{1536, 2048}, {1080, 1920}, 0.0f, 1.4222222f},  // width only
      {{1536, 2048}, {1080, 1920}, 1.0f, 1.0666667f},  // height only
      {{1536, 2048}, {1080, 1920}, 0.5f, 1.2316806f},  // geometric mean, not the arithmetic one
      {{1080, 1920}, {800, 600}, 0.25f, 1.6750887f},
      {{720, 1440}, {1080, 1920}, 0.2f, 0.6825575f},
      {{1536, 2048}, {1080, 1920}, 3.0f, 1.0666667f},  // weighting clamped
      {{1536, 2048}, {1080, 1920}, -1.0f, 1.4222222f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaler::matchedScale(c.screen, c.reference, c.match), c.factor, 1e-5f);
}

TEST_F(Layout, HitTestFollowsTurnedAndSquashedRectangles) {
  RectTransform* r = rect("R", m_CanvasObject->transform(),
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  // The square spans (450, 200) to (550, 300), so this point is 5 pixels inside the corner and the
  // next one is 1 pixel past the right edge.
  EXPECT_TRUE(r->containsScreenPoint({545, 295}));
  EXPECT_FALSE(r->containsScreenPoint({551, 250}));
  r->transform().setLocalEulerAngles({0, 0, 45});
  // The point is about 63.6 from the centre, and after the turn that distance lies straight across
  // an edge only 50 away. The corner, 70.7 away, now points right and covers x 565.
  EXPECT_FALSE(r->containsScreenPoint({545, 295}));  // the corner turned away
  EXPECT_TRUE(r->containsScreenPoint({565, 250}));   // the corner turned toward it
  // A zero scale leaves no area and no way to map the point back into the rectangle, so even the
  // pivot itself must miss.
  r->transform().setLocalScale({0, 0, 1});
  EXPECT_FALSE(r->containsScreenPoint({500, 250}));
}

}  // namespace
