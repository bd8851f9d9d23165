// The canvas model turned into UiDraws, headless: order, pixel corners at the canvas scale,
// group alpha, fills, text sizes and sliced sprites.
#include <gtest/gtest.h>

#include "tests/support/ui_rects.h"

#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_collector.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// The collector is installed into a real SceneRenderer, so a test builds objects under the canvas,
// calls draws() and reads what the collector put in the frame's ui list. No test here steps the
// world, so the draws come from the hierarchy as it stands at that moment.
class UiCollectorTest : public testsupport::EngineTest {
 protected:
  // Width and height give the same factor on this screen, 540 / 1080 = 960 / 1920 = 0.5, so a box
  // placed at {100, 200} has its lower corner at pixel {50, 100}. The base SetUp goes first,
  // before any object is created.
  void SetUp() override {
    EngineTest::SetUp();
    Display::setScreenSize(540, 960);
    m_CanvasObject = GameObject::create("Canvas");
    m_CanvasObject->addComponent<Canvas>();
    auto* scaler = m_CanvasObject->addComponent<CanvasScaler>();
    scaler->setReferenceResolution({1080, 1920});  // scale factor 0.5 on this screen
    scaler->setMatchWidthOrHeight(0.0f);
    m_Collector.install(m_Scene, m_DummyRenderer);
  }
  // Anchored at the parent's bottom-left corner, in canvas units.
  static GameObject* box(const std::string& name, Transform& parent, glm::vec2 pos,
                         glm::vec2 size) {
    return testsupport::cornerRect(name, parent, pos, size);
  }
  // Builds a fresh frame per call, so a transform changed between two calls shows in the second
  // result. The list is returned by value because the frame is local.
  std::vector<UiDraw> draws() {
    RenderFrame f;
    m_Scene.build(f);
    return f.ui;
  }

  GameObject* m_CanvasObject = nullptr;
  SceneRenderer m_Scene;
  Renderer m_DummyRenderer;  // never initialised: only its texture provider is set
  // Being the last member, it is destroyed first, while the scene and the renderer it was
  // installed into still exist.
  UiCollector m_Collector;
};

// Corners run from bottom-left (0) over top-left (1) to top-right (2), in pixels with y growing
// upwards, so min is the lower left corner.
void expectCorners(const UiDraw& d, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(d.corners[0].x, min.x, 1e-3f);
  EXPECT_NEAR(d.corners[0].y, min.y, 1e-3f);
  EXPECT_NEAR(d.corners[2].x, max.x, 1e-3f);
  EXPECT_NEAR(d.corners[2].y, max.y, 1e-3f);
  EXPECT_NEAR(d.corners[1].x, min.x, 1e-3f);  // top-left
  EXPECT_NEAR(d.corners[1].y, max.y, 1e-3f);
}

}  // namespace

TEST_F(UiCollectorTest, GraphicsComeInDrawOrderWithPixelCornersAndGroupAlpha) {
  GameObject* panel = box("Panel", m_CanvasObject->transform(), {100, 200}, {400, 100});
  auto* group = panel->addComponent<CanvasGroup>();
  group->setAlpha(0.5f);
  auto* back = panel->addComponent<Image>();
  back->setColor({0.2f, 0.3f, 0.4f, 0.8f});
  GameObject* label = box("Label", panel->transform(), {0, 0}, {400, 100});
  auto* text = label->addComponent<Text>();
  text->setText("Level 3");
  text->setFontSize(40);
  text->setAlignment(Text::Alignment::UpperRight);
  GameObject* hidden = box("Hidden", m_CanvasObject->transform(), {0, 0}, {10, 10});
  hidden->addComponent<Image>();
  hidden->setActive(false);
  // A second canvas created first but sorted on top.
  GameObject* overlay = GameObject::create("Overlay");
  // First among its siblings, so hierarchy order alone would put it beneath the main canvas. The
  // sorting order of 1 has to win for its image to come last.
  overlay->transform().setSiblingIndex(0);
  overlay->addComponent<Canvas>()->setSortingOrder(1);
  box("Fade", overlay->transform(), {0, 0}, {540, 960})
      ->addComponent<Image>()
      ->setColor({0, 0, 0, 1});
  GameObject* empty = box("EmptyText", m_CanvasObject->transform(), {0, 0}, {10, 10});
  empty->addComponent<Text>();

  const auto d = draws();
  // The panel's image, its label and the overlay's fade. The inactive object and the text without
  // characters yield no draw.
  ASSERT_EQ(d.size(), 3u);
  expectCorners(d[0], {50, 100}, {250, 150});
  EXPECT_FALSE(d[0].isText);
  EXPECT_TRUE(d[0].sprite.empty());
  // The image's own 0.8 times the group's 0.5. The group touches alpha alone, so red stays 0.2.
  EXPECT_NEAR(d[0].colour.w, 0.4f, 1e-5f);
  EXPECT_NEAR(d[0].colour.x, 0.2f, 1e-5f);
  ASSERT_TRUE(d[1].isText);
  EXPECT_EQ(d[1].text, "Level 3");
  EXPECT_NEAR(d[1].fontSize, 20.0f, 1e-4f);
  EXPECT_EQ(d[1].alignH, TextAlignH::Right);
  EXPECT_EQ(d[1].alignV, TextAlignV::Top);
  // The label has no group of its own: the panel's 0.5 reaches down to it.
  EXPECT_NEAR(d[1].colour.w, 0.5f, 1e-5f);
  expectCorners(d[1], {50, 100}, {250, 150});
  // The overlay canvas has scale 1: its image covers the screen, drawn last.
  expectCorners(d[2], {0, 0}, {540, 960});

  // A punch-scaled label grows with its text.
  label->transform().setLocalScale({2, 2, 1});
  // 40 units * 0.5 canvas scale * 2 local scale. A scale equal on both axes goes wholly into the
  // font size, which leaves textScaleY at 1.
  EXPECT_NEAR(draws()[1].fontSize, 40.0f, 1e-3f);
  EXPECT_NEAR(draws()[1].textScaleY, 1.0f, 1e-5f);
  // A squash on y alone flattens the glyphs; their width stays.
  label->transform().setLocalScale({1, 0.23f, 1});
  // The font size follows the x scale, and textScaleY carries y relative to x: 0.23 / 1 here, 2 /
  // 2 in the case before.
  EXPECT_NEAR(draws()[1].fontSize, 20.0f, 1e-3f);
  EXPECT_NEAR(draws()[1].textScaleY, 0.23f, 1e-5f);
}

TEST_F(UiCollectorTest, ImagesCarryFillAndSlicedSprites) {
  GameObject* ring = box("Timer", m_CanvasObject->transform(), {0, 0}, {200, 200});
  auto* img = ring->addComponent<Image>();
  img->setSprite(Sprite::builtin("builtin:rounded"));
  img->setFillMethod(Image::FillMethod::Radial360);
  img->setFillOrigin(2);
  img->setFillClockwise(false);
  img->setFillAmount(0.3f);
  const auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].sprite, "builtin:rounded");
  EXPECT_EQ(d[0].fill, FillMethod::Radial360);
  EXPECT_EQ(d[0].fillOrigin, 2);
  EXPECT_FALSE(d[0].fillClockwise);
  EXPECT_FLOAT_EQ(d[0].fillAmount, 0.3f);
  // The border is passed on as the sprite states it, and the canvas factor of 0.5 travels beside
  // it in sliceScale. The check for a border above zero keeps this comparison from passing on a
  // sprite that has none.
  EXPECT_EQ(d[0].sliceBorder, Sprite::builtin("builtin:rounded")->border());
  EXPECT_GT(d[0].sliceBorder.x, 0.0f);
  EXPECT_NEAR(d[0].sliceScale, 0.5f, 1e-5f);

  Bitmap pixels;
  ASSERT_TRUE(m_Collector.spritePixels("builtin:rounded", pixels));
  EXPECT_EQ(pixels.width, Sprite::builtin("builtin:rounded")->width());
  EXPECT_TRUE(m_Collector.spritePixels("builtin:circle", pixels));  // built-ins even before use
  // A name that is neither built in nor used by a draw is answered with false.
  EXPECT_FALSE(m_Collector.spritePixels("sprites/never-seen.png", pixels));
}
