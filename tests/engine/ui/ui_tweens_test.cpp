/*
 * Runs UI tweens on a live canvas in fixed time steps and checks values part way, at the end and
 * after a kill. An image from the fixture supplies the rectangle, and each test starts tweens on
 * it, advances the world with frames() and reads the element back. Durations are chosen to fit the
 * step, so the frame counts depend on it.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

class UiTweensTest : public UiTest {
 protected:
  static void frames(int n) {
    // At 0.05 s a frame, a tween of 0.5 s takes ten frames.
    for (int i = 0; i < n; ++i) World::instance().frame(0.05f);
  }
};

TEST_F(UiTweensTest, UiValuesReachTheirEndsAndPunchesComeBack) {
  Image* img = image("Coin", {100, 100}, {120, 120});
  RectTransform& r = *img->rectTransform();
  auto* group = img->gameObject()->addComponent<CanvasGroup>();
  img->setFillMethod(Image::FillMethod::Radial360);

  UiTweens::anchorPos(r, {300, 200}, 0.5f).setEase(Ease::Linear);
  UiTweens::fade(*group, 0.0f, 0.5f);
  UiTweens::fade(*img, 0.25f, 0.5f);
  UiTweens::fillAmount(*img, 0.0f, 0.5f);
  // A quarter of a second, half of each tween: linear motion from (100, 100) to (300, 200) is then
  // at (200, 150).
  frames(5);
  EXPECT_NEAR(glm::length(r.anchoredPosition() - glm::vec2(200, 150)), 0.0f,
              1e-3f);  // half way, linear
  EXPECT_NEAR(glm::length(r.worldCorners()[0] - r.anchoredPosition()), 0.0f,
              1e-3f);  // the layout follows
  frames(5);
  // Compared exactly, so a finished tween has to set its end value rather than stop close to it.
  EXPECT_EQ(r.anchoredPosition(), glm::vec2(300, 200));
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(img->alpha(), 0.25f);
  // Fading changes alpha and leaves the colour channels alone.
  EXPECT_EQ(img->color().x, 1.0f);
  EXPECT_EQ(img->fillAmount(), 0.0f);

  UiTweens::punchAnchorPos(r, {5, 0}, 0.2f, 2, 1.0f);
  frames(1);
  EXPECT_GT(r.anchoredPosition().x, 303.0f);
  // Five frames in all are 0.25 s, past the punch's 0.2 s, so it must be back exactly where it
  // began.
  frames(4);
  EXPECT_EQ(r.anchoredPosition(), glm::vec2(300, 200));

  // World moves go through the rectangle, so anchoredPosition is current during the tween.
  UiTweens::move(r, {500, 250, 0}, 0.1f);
  frames(2);
  EXPECT_EQ(r.anchoredPosition(), glm::vec2(500, 250));
}

TEST_F(UiTweensTest, KillingTheTransformsTweensStopsTheElementsRectTweensToo) {
  Image* img = image("Coin", {100, 100}, {120, 120});
  RectTransform& r = *img->rectTransform();
  UiTweens::anchorPos(r, {300, 200}, 1.0f);
  Tweens::scale(r.transform(), 2.0f, 1.0f);
  frames(2);
  const glm::vec2 stoppedAt = r.anchoredPosition();
  // Both are counted, which means the anchor tween is registered under the Transform and not only
  // under the rectangle.
  EXPECT_EQ(Tweens::killTweensOf(&r.transform()), 2);
  frames(4);
  EXPECT_EQ(r.anchoredPosition(), stoppedAt);

  // A destroyed element is left alone.
  UiTweens::sizeDelta(r, {50, 50}, 1.0f);
  // The size tween is still running here, and the frames after it must not write to the destroyed
  // rectangle.
  destroy(img->gameObject());
  frames(2);
}

}  // namespace
