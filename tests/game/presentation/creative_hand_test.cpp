/*
 * Drives a CreativeHand through simulated mouse and key input in a small canvas scene and checks
 * its position, visibility and scale. The steps of the test share one hand, so each starts from
 * the state the previous one left, beginning with a disabled image. Input is queued first and read
 * back only after frames have run.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/presentation/creative_hand.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class CreativeHandTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Canvas scale 2 (a 1080-wide screen on a 540 reference), the hand anchored bottom-left.
    engine::Display::setScreenSize(1080, 1920);
    loadScene(R"({"objects": [{"name": "MainCanvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "m_UiScaleMode": 1, "m_ReferenceResolution": [540, 960], "m_MatchWidthOrHeight": 0}],
      "children": [{"name": "Hand", "components": [
        {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [90, 90]},
        {"type": "Image", "enabled": false}, {"type": "CreativeHand"}]}]}]})");
    hand = engine::World::instance().findObjectOfType<CreativeHand>();
  }
  void key(engine::Key k) {
    // The key stays down for one whole frame; its release is sent afterwards and no frame runs for
    // it here.
    engine::Input::sink().key(k, true);
    frames(1);
    engine::Input::sink().key(k, false);
  }
  float scale() const { return hand->transform().localScale().x; }
  CreativeHand* hand = nullptr;
};

TEST_F(CreativeHandTest, ItFollowsTheMouseAndShrinksWhileHeldOnlyWhenShown) {
  ASSERT_TRUE(hand);
  engine::Input::sink().pointerMove({400, 600});
  frames(1);
  // Screen pixels divided by the canvas scale: 400 / 2 = 200 and 600 / 2 = 300.
  EXPECT_EQ(hand->gameObject()->getComponent<engine::RectTransform>()->anchoredPosition(),
            glm::vec2(200, 300));
  engine::Input::sink().pointerDown({400, 600}, 0);
  frames(10);
  EXPECT_EQ(scale(), 1.0f);  // hidden: clicks do nothing
  engine::Input::sink().pointerUp({400, 600}, 0);
  // Lets the release through while the hand is still hidden, so the later press starts afresh.
  frames(1);

  key(engine::Key::S);
  EXPECT_TRUE(hand->image()->enabled());
  engine::Input::sink().pointerDown({400, 600}, 0);
  frames(7);
  EXPECT_FLOAT_EQ(scale(), CreativeHand::kPressedScale);
  engine::Input::sink().pointerUp({400, 600}, 0);
  // Three frames catch the growth midway, so the V press below interrupts it.
  frames(3);
  EXPECT_GT(scale(), CreativeHand::kPressedScale);
  EXPECT_LT(scale(), 1.0f);
  key(engine::Key::V);  // back to full size at once
  EXPECT_EQ(scale(), 1.0f);
  // Growth still running would show here as a scale other than 1.
  frames(5);
  EXPECT_EQ(scale(), 1.0f);

  // S and D in one frame leave it hidden.
  engine::Input::sink().key(engine::Key::S, true);
  engine::Input::sink().key(engine::Key::D, true);
  frames(1);
  EXPECT_FALSE(hand->image()->enabled());
}

}  // namespace
