// The figure of the real content climbs the real climbing levels, driven only by pointer input
// at screen points: press on a hand, drag toward the next hold, release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/physics/spring_joint.h"
#include "tests/game/player/climbing_fixture.h"

using namespace climbtest;

namespace {

class ClimbE2E : public ClimbingTest {
 protected:
  void start(int levelNumber) {
    services({"levels/climb_1.json", "levels/climb_2.json"});
    ASSERT_TRUE(loadLevel(levelNumber));
    waitForJumpEnd();
    frames(30);
    m_Body = player();
    ASSERT_TRUE(m_Body);
  }

  // The hold a hand is tied to: the one nearest its joint's pull point, if close.
  std::string heldHold(int i) const {
    StickablePart* h = hand(i);
    if (!h->IsSticked()) return "";
    const glm::vec3 anchor = h->joint()->connectedAnchor();
    std::string best;
    float bestDistance = 0.6f;
    for (engine::Transform* child : level()->transform().children()) {
      if (child->gameObject()->name().rfind("Hold", 0) != 0) continue;
      const float d = glm::length(child->position() - anchor);
      if (d < bestDistance) {
        bestDistance = d;
        best = child->gameObject()->name();
      }
    }
    return best;
  }
  glm::vec3 holdAt(const std::string& name) const {
    return level()->transform().find(name)->position();
  }

  // Pixels of drag per world unit of the desired point: the density over DragMultiplier.
  static float pixelsPerUnit() { return 160.0f / 2.5f; }

  // The frames of one move, watching that the figure never hangs from nothing.
  void watch(int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      m_Lowest = std::min(m_Lowest, m_Body->transform().position().y);
      if (!hand(0)->IsSticked() && !hand(1)->IsSticked()) ++m_FramesHangingFree;
    }
  }
  // Press hand i, drag its desired point to `target` over a third of a second, hold it there a
  // second, release.
  void reach(int i, glm::vec3 target) {
    // The arms do not stretch: a reach to the next hold lifts the figure, which takes the pull
    // about a second.
    constexpr int kHoldFrames = 60;
    const glm::vec3 from = hand(i)->transform().position();
    pointerDown(screenOf(from));
    watch(1);
    const glm::vec2 d = glm::vec2(target - from) * pixelsPerUnit();
    for (int k = 1; k <= 20; ++k) {
      pointerMove(m_Pointer + d / 20.0f);
      watch(1);
    }
    watch(kHoldFrames);
    pointerUp();
    watch(30);
  }

  MainBodyPart* m_Body = nullptr;
  float m_Lowest = 1e9f;
  int m_FramesHangingFree = 0;
};

class ClimbEachLevel : public ClimbE2E, public testing::WithParamInterface<int> {};

TEST_P(ClimbEachLevel, TheFigureClimbsHandOverHandToTheTopHold) {
  start(GetParam());
  ASSERT_EQ(heldHold(0), "Hold_0");
  ASSERT_EQ(heldHold(1), "Hold_1");
  const float startHeight = m_Body->transform().position().y;
  m_Lowest = startHeight;
  // Left hand first, then right, up the column, the last move to the top hold.
  std::vector<std::pair<int, std::string>> moves;
  for (int k = 2; level()->transform().find("Hold_" + std::to_string(k)); ++k)
    moves.push_back({k % 2, "Hold_" + std::to_string(k)});
  moves.push_back({static_cast<int>(moves.size() % 2), "Hold_Top"});
  ASSERT_GE(moves.size(), 4u);
  for (const auto& [i, hold] : moves) {
    SCOPED_TRACE(hold);
    const std::string other = heldHold(1 - i);
    reach(i, holdAt(hold));
    EXPECT_EQ(heldHold(i), hold);
    EXPECT_EQ(heldHold(1 - i), other);  // the other hand held all along
  }
  EXPECT_EQ(m_FramesHangingFree, 0);
  EXPECT_GT(m_Lowest, startHeight - 1.5f);  // it swings, it never falls
  EXPECT_GT(m_Body->transform().position().y, startHeight + 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClimbEachLevel, testing::Values(1, 2));

TEST_F(ClimbE2E, ReleasingOverEmptySpaceLeavesTheHandFreeWhileTheOtherHolds) {
  start(1);
  const float height = m_Body->transform().position().y;
  // Out to the left, where no hold is.
  reach(0, hand(0)->transform().position() + glm::vec3(-1.5f, 0.3f, 0));
  EXPECT_FALSE(hand(0)->IsSticked());
  EXPECT_EQ(heldHold(1), "Hold_1");
  watch(60);
  EXPECT_FALSE(hand(0)->IsSticked());
  EXPECT_EQ(heldHold(1), "Hold_1");
  EXPECT_GT(m_Lowest, height - 1.5f);  // hanging from one hand
  // The free hand can still take a hold.
  reach(0, holdAt("Hold_2"));
  EXPECT_EQ(heldHold(0), "Hold_2");
}

TEST_F(ClimbE2E, APressThatMissesTheHandsSelectsNothing) {
  start(2);  // the level with an opponent's figure beside the player's
  engine::SpringJoint* joints[2] = {hand(0)->joint(), hand(1)->joint()};
  ASSERT_TRUE(joints[0] && joints[1]);
  const glm::vec3 h0 = hand(0)->transform().position();
  Level* lvl = level();
  engine::Transform* enemy = lvl->transform().find("Enemy");
  ASSERT_TRUE(enemy);
  const std::vector<glm::vec3> misses = {
      h0 + glm::vec3(0, 1.2f, 0),      // empty space above the hand
      m_Body->transform().position(),  // the figure's body
      m_Body->Spine()->position(),
      enemy->find("Hand.L")->position(),  // the opponent's hand
  };
  for (const glm::vec3& at : misses) {
    pointerDown(screenOf(at));
    for (int k = 0; k < 20; ++k) {
      pointerMove(m_Pointer + glm::vec2(6, 8));
      frames(1);
    }
    pointerUp();
    frames(10);
    EXPECT_EQ(hand(0)->joint(), joints[0]);
    EXPECT_EQ(hand(1)->joint(), joints[1]);
  }
}

}  // namespace
