// The HUD as the scene lays it out on real screen sizes: every element inside the safe area,
// none over another, the settings button big enough for a thumb, and none of them hiding the
// ball when a level has just started and the camera is at its lowest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/physics/sphere_collider.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/player/player_main_body_part.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/level_manager.h"
#include "game/economy/collectable_manager.h"
#include "game/economy/collectable_wallet.h"
#include "game/economy/number_formatter.h"
#include "game/economy/storage_manager.h"
#include "game/ui/pill_fitter.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "tests/game/game_fixture.h"

namespace {

struct Box {
  glm::vec2 min, max;
  bool overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool inside(const Box& o) const {
    return min.x >= o.min.x - 0.5f && min.y >= o.min.y - 0.5f && max.x <= o.max.x + 0.5f && max.y <= o.max.y + 0.5f;
  }
  Box merged(const Box& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.min.x << "," << b.min.y << ")-(" << b.max.x << "," << b.max.y << ")";
}

struct Screen {
  const char* what;
  int w, h;
  engine::ScreenRect safe;  // empty: the whole screen
  float dpi = 160;
};

class HudLayoutTest : public gametest::GameTest {
 protected:
  // The game booted on `screen` to level n, run until the figure hangs and the tap hint shows.
  void boot(const Screen& screen, int level) {
    engine::Display::setScreenSize(screen.w, screen.h);
    engine::Display::setDpi(screen.dpi);
    if (screen.safe.width > 0) engine::Display::setSafeArea(screen.safe);
    engine::Prefs::setInt("LevelSaving", level);
    loadGameScene();
    seconds(3.5);
  }
  engine::Transform* find(const char* path) {
    engine::GameObject* panel = engine::World::instance().findObject("SafeArea");
    engine::Transform* at = panel ? &panel->transform() : nullptr;
    std::string rest = path;  // "A/B": B somewhere under A
    while (at && !rest.empty()) {
      const size_t slash = rest.find('/');
      at = Extensions::FindingChildExtension::FindDeepChild(at, rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    return at;
  }
  Box box(engine::Transform* t) {
    const std::array<glm::vec2, 4> c = t->gameObject()->getComponent<engine::RectTransform>()->worldCorners();
    Box b{c[0], c[0]};
    for (const glm::vec2& p : c) b = b.merged({p, p});
    return b;
  }
  Box safeArea() {
    const engine::ScreenRect s = engine::Display::safeArea();
    return {{s.x, s.y}, {s.x + s.width, s.y + s.height}};
  }
  // The HUD's pieces that are showing, by name.
  std::vector<std::pair<std::string, Box>> hudBoxes() {
    std::vector<std::pair<std::string, Box>> out;
    for (const char* block : {"CompetitionScore", "TrainingScore"}) {
      engine::Transform* b = find(block);
      if (b && b->gameObject()->activeInHierarchy()) out.push_back({block, box(find((std::string(block) + "/ScorePanel").c_str()))});
    }
    out.push_back({"Settings", box(find("SettingsBack")).merged(box(find("ButtonSettings")))});
    out.push_back({"Wallet", box(find("Wallet_Coin/Visual/Background"))});
    return out;
  }
  // A world sphere as its screen square.
  Box onScreen(glm::vec3 centre, float radius) {
    engine::Camera* cam = engine::Camera::main();
    const glm::vec3 c = cam->worldToScreenPoint(centre);
    const glm::vec3 r = cam->worldToScreenPoint(centre + glm::vec3(radius, 0, 0));
    const float px = std::abs(r.x - c.x);
    return {{c.x - px, c.y - px}, {c.x + px, c.y + px}};
  }
  // A basket's meshes (board, hoop, net) as one screen box.
  Box onScreen(Basket& basket) {
    engine::Camera* cam = engine::Camera::main();
    std::optional<Box> out;
    for (auto* mesh : basket.gameObject()->getComponentsInChildren<engine::MeshRenderer>()) {
      const glm::vec3 c = mesh->transform().position(), h = mesh->transform().lossyScale() * 0.5f;
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p = c + glm::vec3(corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z);
        const glm::vec2 q(cam->worldToScreenPoint(p));
        out = out ? out->merged({q, q}) : Box{q, q};
      }
    }
    return out.value_or(Box{});
  }
  int levelCount() {
    const auto scene = nlohmann::json::parse(gametest::slurp(std::filesystem::path(GRIPDUNK_CONTENT_DIR) / "scene.json"));
    for (const auto& o : scene["objects"])
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "LevelManager") return static_cast<int>(c["m_Levels"].size());
    return 0;
  }
};

TEST_F(HudLayoutTest, TheHudFitsTheSafeAreaWithoutOverlapsAndWithAThumbSizedSettingsButton) {
  const Screen screens[] = {
      {"phone 540x960", 540, 960, {}},
      {"tablet 1536x2048", 1536, 2048, {}},
      {"tall phone 1080x2400", 1080, 2400, {}},
      {"phone with a notch and a home bar", 540, 960, {0, 30, 540, 870}},
  };
  for (const Screen& s : screens) {
    for (int level : {2, 4}) {  // a competition and a training level: each score block once
      SCOPED_TRACE(std::string(s.what) + ", level " + std::to_string(level));
      boot(s, level);
      const auto boxes = hudBoxes();
      ASSERT_EQ(boxes.size(), 3u) << "one score block, the settings button and the wallet";
      for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].second.inside(safeArea())) << boxes[i].first << " " << boxes[i].second;
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes[i].second.overlaps(boxes[j].second))
              << boxes[i].first << " " << boxes[i].second << " over " << boxes[j].first << " " << boxes[j].second;
      }
      // The HUD is one row along the top: the rest of the screen is the game's.
      for (const auto& [name, b] : boxes) EXPECT_GT(b.min.y, safeArea().max.y - 0.14f * s.h) << name;
      const Box button = box(find("ButtonSettings"));
      const float mm = std::min(button.max.x - button.min.x, button.max.y - button.min.y) / engine::Display::dpi() * 25.4f;
      EXPECT_GE(mm, 9.0f) << "settings button " << button;
      TearDown();
      SetUp();
    }
  }
}

// The ball and the player's basket when a level has just started, and the camera frames the
// figure at its lowest: no HUD piece covers them (off the screen the pointer shows the way).
// Short levels put the basket in a top corner, where the wallet and the gear are.
TEST_F(HudLayoutTest, NoHudPieceCoversTheBallOrThePlayersBasketWhenALevelStarts) {
  const int levels = levelCount();
  ASSERT_GT(levels, 0);
  const Screen screens[] = {
      {"phone", 540, 960, {}},
      {"phone with a notch and a home bar", 540, 960, {0, 30, 540, 870}},
      {"tablet", 1536, 2048, {}},
      {"1080x1920 phone with a notch", 1080, 1920, {0, 0, 1080, 1820}},
      {"tablet at 264 dpi", 1536, 2048, {}, 264},
  };
  for (const Screen& s : screens) {
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE(std::string(s.what) + ", level " + std::to_string(level));
      boot(s, level);
      Level* current = LevelManager::Instance()->CurrentLevel();
      ASSERT_TRUE(current && current->Ball());
      auto* ball = current->Ball();
      const auto* sphere = ball->gameObject()->getComponent<engine::SphereCollider>();
      const glm::vec3 scale = ball->transform().lossyScale();
      const float radius = (sphere ? sphere->radius() : 0.5f) * std::max({scale.x, scale.y, scale.z});
      std::vector<std::pair<std::string, Box>> goals = {{"the ball", onScreen(ball->transform().position(), radius)}};
      for (Basket* basket : current->gameObject()->getComponentsInChildren<Basket>())
        if (basket->PlayerType() == ePlayerType::Player) goals.push_back({"the player's basket", onScreen(*basket)});
      ASSERT_EQ(goals.size(), 2u);
      const Box screen{{0, 0}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
      for (const auto& [goal, g] : goals) {
        if (!g.overlaps(screen)) continue;
        for (const auto& [piece, b] : hudBoxes()) EXPECT_FALSE(g.overlaps(b)) << piece << " " << b << " covers " << goal << " " << g;
      }
      TearDown();
      SetUp();
    }
  }
}

// The wallet's pill takes any amount the wallet can hold: it grows with the text while the row
// has room, then the text shrinks; either way the text stays inside the pill, the pill inside
// the safe area and clear of the score and the settings button, at every screen width.
TEST_F(HudLayoutTest, TheWalletPillFitsAnyAmountAtEveryWidth) {
  const Screen screens[] = {
      {"phone 540x960", 540, 960, {}},
      {"narrow phone 480x1040", 480, 1040, {}},
      {"tall phone 1080x2400", 1080, 2400, {}},
      {"tablet 1536x2048", 1536, 2048, {}},
      {"phone with a notch", 1080, 1920, {0, 60, 1080, 1740}},
  };
  const int amounts[] = {0, 7, 999, 1500, 12340, 99999, 123456, 1234567, 99999999, 2147483647, -20, -99999, INT_MIN};
  for (const Screen& s : screens) {
    boot(s, 2);
    CollectableWallet* wallet = CollectableManager::Instance()->GetWallet(eCollectable::Coin);
    ASSERT_TRUE(wallet);
    engine::Text* label = find("Wallet_Coin/Amount")->gameObject()->getComponent<engine::Text>();
    const float authored = label->fontSize();
    for (int amount : amounts) {
      SCOPED_TRACE(std::string(s.what) + ", " + std::to_string(amount) + " coins");
      StorageManager::Instance()->SetCollectable(eCollectable::Coin, amount);
      wallet->onValueChanged.raise(amount);
      frames(1);
      const std::string text = NumberFormatter::GetFormatedNumber(amount);
      ASSERT_EQ(label->text(), text);
      const auto* labelRect = label->gameObject()->getComponent<engine::RectTransform>();
      const float room = labelRect->rect().width();
      EXPECT_LE(engine::TextMetrics::lineWidth(text, label->fontSize()), room + 0.5f) << "font " << label->fontSize();
      EXPECT_LE(label->fontSize(), authored);
      // Positive amounts (up to seven characters, "2147.5M") stay readable; the text shrinks only
      // once the pill has taken all the room it has.
      if (amount >= 0) {
        EXPECT_GE(label->fontSize(), 0.45f * authored) << text;
      }
      if (label->fontSize() < authored) {
        EXPECT_NEAR(wallet->gameObject()->getComponent<engine::RectTransform>()->rect().width(),
                    wallet->gameObject()->getComponent<PillFitter>()->MaxWidth(), 0.01f);
      }
      const auto boxes = hudBoxes();
      for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].second.inside(safeArea())) << boxes[i].first << " " << boxes[i].second;
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes[i].second.overlaps(boxes[j].second)) << boxes[i].first << " " << boxes[i].second << " over "
                                                                   << boxes[j].first << " " << boxes[j].second;
      }
      // The text itself lies inside the pill's background.
      const Box pill = box(find("Wallet_Coin/Visual/Background"));
      const Box labelBox = box(find("Wallet_Coin/Amount"));
      EXPECT_TRUE(labelBox.inside(pill)) << labelBox << " outside " << pill;
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
