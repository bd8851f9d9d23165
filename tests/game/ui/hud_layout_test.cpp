// The HUD as the scene lays it out on real screen sizes: every element inside the safe area,
// none over another, the settings button big enough for a thumb, and none of them hiding the
// ball when a level has just started and the camera is at its lowest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/input/input.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/level_manager.h"
#include "game/economy/collectable_manager.h"
#include "game/economy/collectable_wallet.h"
#include "game/economy/number_formatter.h"
#include "game/economy/storage_manager.h"
#include "game/input/main_canvas.h"
#include "game/player/main_body_part.h"
#include "game/player/player_input_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_framing.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/pointer.h"
#include "game/ui/pill_fitter.h"
#include "game/ui/pointer_handler.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

struct Box {
  glm::vec2 min, max;
  bool overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool inside(const Box& o) const {
    return min.x >= o.min.x - 0.5f && min.y >= o.min.y - 0.5f && max.x <= o.max.x + 0.5f &&
           max.y <= o.max.y + 0.5f;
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
  bool bothFiguresFit =
      true;  // wide enough (in world units) for the player and an opponent side by side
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
    const std::array<glm::vec2, 4> c =
        t->gameObject()->getComponent<engine::RectTransform>()->worldCorners();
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
      if (b && b->gameObject()->activeInHierarchy())
        out.push_back({block, box(find((std::string(block) + "/ScorePanel").c_str()))});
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
        const glm::vec3 p = c + glm::vec3(corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y,
                                          corner & 4 ? h.z : -h.z);
        const glm::vec2 q(cam->worldToScreenPoint(p));
        out = out ? out->merged({q, q}) : Box{q, q};
      }
    }
    return out.value_or(Box{});
  }
  // Each mesh of an object and its children as its own screen box (a figure's limbs one by one).
  std::vector<Box> meshesOnScreen(engine::GameObject& object) {
    engine::Camera* cam = engine::Camera::main();
    std::vector<Box> out;
    for (auto* mesh : object.getComponentsInChildren<engine::MeshRenderer>()) {
      std::optional<Box> b;
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p = mesh->transform().transformPoint(glm::vec3(
            corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f));
        const glm::vec2 q(cam->worldToScreenPoint(p));
        b = b ? b->merged({q, q}) : Box{q, q};
      }
      out.push_back(*b);
    }
    return out;
  }
  int levelCount() {
    const auto scene = nlohmann::json::parse(
        gametest::slurp(std::filesystem::path(GRIPDUNK_CONTENT_DIR) / "scene.json"));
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
              << boxes[i].first << " " << boxes[i].second << " over " << boxes[j].first << " "
              << boxes[j].second;
      }
      // The HUD is one row along the top: the rest of the screen is the game's.
      for (const auto& [name, b] : boxes)
        EXPECT_GT(b.min.y, safeArea().max.y - 0.14f * static_cast<float>(s.h)) << name;
      const Box button = box(find("ButtonSettings"));
      const float mm = std::min(button.max.x - button.min.x, button.max.y - button.min.y) /
                       engine::Display::dpi() * 25.4f;
      EXPECT_GE(mm, 9.0f) << "settings button " << button;
      TearDown();
      SetUp();
    }
  }
}

// The ball and the player's basket when a level has just started, and the camera frames the
// figure at its lowest: no HUD piece covers them (off the screen the pointer shows the way).
// Short levels put the basket in a top corner, where the wallet and the gear are. The figure
// is whole on the screen, and so is an opponent where the screen is wide enough for both
// (a dense phone shows 6.4 units across: there the opponent's body is at least half on it).
TEST_F(HudLayoutTest, NoHudPieceCoversTheBallOrThePlayersBasketWhenALevelStarts) {
  const int levels = levelCount();
  ASSERT_GT(levels, 0);
  const Screen screens[] = {
      {"phone", 540, 960, {}},
      {"phone with a notch and a home bar", 540, 960, {0, 30, 540, 870}},
      {"tablet", 1536, 2048, {}},
      {"1080x1920 phone with a notch", 1080, 1920, {0, 0, 1080, 1820}},
      {"tablet at 264 dpi", 1536, 2048, {}, 264},
      {"1080x1920 phone at 420 dpi", 1080, 1920, {}, 420, false},
      {"540x1170 phone with a home bar", 540, 1170, {0, 60, 540, 1065}},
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
      const float radius =
          (sphere ? sphere->radius() : 0.5f) * std::max({scale.x, scale.y, scale.z});
      std::vector<std::pair<std::string, Box>> goals = {
          {"the ball", onScreen(ball->transform().position(), radius)}};
      for (Basket* basket : current->gameObject()->getComponentsInChildren<Basket>())
        if (basket->PlayerType() == ePlayerType::Player)
          goals.push_back({"the player's basket", onScreen(*basket)});
      ASSERT_EQ(goals.size(), 2u);
      const Box screen{{0, 0}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
      if (auto* framing = CameraManager::Instance()->gameObject()->getComponent<CameraFraming>())
        std::printf("%s, level %d: view moved %.2f across, %.2f up\n", s.what, level,
                    framing->across(), framing->rise());
      for (const auto& [goal, g] : goals) {
        if (!g.overlaps(screen)) continue;
        for (const auto& [piece, b] : hudBoxes())
          EXPECT_FALSE(g.overlaps(b)) << piece << " " << b << " covers " << goal << " " << g;
      }
      // The figures, by their body parts' centres: on the screen below the HUD row.
      const Box free{
          safeArea().min,
          {safeArea().max.x,
           CameraManager::Instance()->gameObject()->getComponent<CameraFraming>()->hudEdge()}};
      auto shown = [&](MainBodyPart& figure) {
        int in = 0, all = 0;
        for (BodyPart* part : figure.gameObject()->getComponentsInChildren<BodyPart>()) {
          const glm::vec2 p(
              engine::Camera::main()->worldToScreenPoint(part->transform().position()));
          in += Box{p, p}.inside(free) ? 1 : 0;
          ++all;
        }
        return static_cast<float>(in) / static_cast<float>(std::max(all, 1));
      };
      EXPECT_EQ(shown(*current->Player()), 1.0f) << "the player's figure " << free;
      for (MainBodyPart* body : current->gameObject()->getComponentsInChildren<MainBodyPart>()) {
        if (body == current->Player()) continue;
        if (s.bothFiguresFit) EXPECT_EQ(shown(*body), 1.0f) << "the opponent";
        // Too narrow for both: the opponent stands 5.7 from the player (the ball between them is
        // one drag from the player and out of the opponent's first reach), so its near arm shows.
        else
          EXPECT_GT(shown(*body), 0.1f) << "the opponent";
      }
      // The start popup's pills ("Level N", and "Tap to start" from level 2 on): inside the safe
      // area, clear of the HUD, and over neither of the player's hands nor the ball; the tap
      // hint where a thumb rests. The level's name is over no part of either figure and not over
      // the player's basket.
      engine::GameObject* start = engine::World::instance().findObject("Popup_LevelStart");
      ASSERT_TRUE(start && start->activeInHierarchy());
      for (const char* pill : {"LevelName", "Hint"}) {
        engine::Transform* t =
            Extensions::FindingChildExtension::FindDeepChild(&start->transform(), pill);
        ASSERT_TRUE(t) << pill;
        if (!t->gameObject()->activeInHierarchy()) continue;
        const Box b = box(t);
        EXPECT_TRUE(b.inside(safeArea())) << pill << " " << b;
        for (const auto& [piece, hud] : hudBoxes())
          EXPECT_FALSE(hud.overlaps(b)) << pill << " " << b << " under " << piece;
        if (std::string(pill) == "Hint") {
          EXPECT_LT(b.max.y, static_cast<float>(s.h) * 0.3f)
              << pill << " sits low, where a thumb rests";
        }
        for (StickablePart* hand : current->Player()->StickableParts())
          EXPECT_FALSE(onScreen(hand->transform().position(), 0.2f).overlaps(b))
              << pill << " " << b << " covers a hand";
        EXPECT_FALSE(goals[0].second.overlaps(b)) << pill << " " << b << " covers the ball";
        if (std::string(pill) != "LevelName") continue;
        for (const auto& [goal, g] : goals)
          EXPECT_FALSE(g.overlaps(b)) << pill << " " << b << " covers " << goal << " " << g;
        for (MainBodyPart* body : current->gameObject()->getComponentsInChildren<MainBodyPart>())
          for (const Box& part : meshesOnScreen(*body->gameObject()))
            EXPECT_FALSE(part.overlaps(b)) << pill << " " << b << " covers a part of "
                                           << body->gameObject()->name() << " " << part;
      }
      TearDown();
      SetUp();
    }
  }
}

// On a phone the start of level 2 moves the view across to show the opponent. The move stays
// through the start tap and the first drag of a hand (nothing slides under the finger), and the
// view goes back over the player's figure once that hand is let go.
TEST_F(HudLayoutTest, TheMoveAcrossLastsUntilTheFirstHandMoveEnds) {
  boot({"phone", 540, 960, {}}, 2);
  CameraFraming* framing = CameraManager::Instance()->gameObject()->getComponent<CameraFraming>();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_GT(framing->across(), 1.0f) << "the opponent starts 5 units right of the player";
  auto press = [&](glm::vec2 p) {
    engine::Input::sink().pointerMove(p);
    engine::Input::sink().pointerDown(p, 0);
    frames(1);
  };
  press({270, 100});  // the start tap, away from the figure
  engine::Input::sink().pointerUp({270, 100}, 0);
  seconds(1.0);  // the popup fades, the level starts: the move is settled
  const float across = framing->across();
  EXPECT_GT(across, 1.0f);

  PlayerMainBodyPart* player = LevelManager::Instance()->CurrentLevel()->Player();
  const glm::vec3 handAt = player->StickableParts().at(0)->transform().position();
  const glm::vec2 from(cam->worldToScreenPoint(handAt));
  press(from);
  ASSERT_TRUE(player->gameObject()->getComponent<PlayerInputHandler>()->activeHand());
  const glm::vec3 cameraBefore = cam->transform().position();
  for (int k = 1; k <= 30; ++k) {
    engine::Input::sink().pointerMove(from + glm::vec2(1.5f * static_cast<float>(k), 0.0f));
    frames(1);
  }
  EXPECT_NEAR(framing->across(), across, 1e-4f);
  EXPECT_LT(glm::length(cam->transform().position() - cameraBefore), 1e-3f)
      << "the camera moved during the drag";
  engine::Input::sink().pointerUp(from + glm::vec2(45.0f, 0.0f), 0);
  seconds(2.0);
  EXPECT_EQ(framing->across(), 0.0f);
  // Back over the figure: the camera's x is the figure's again (the follow offset has no x).
  EXPECT_NEAR(cam->transform().position().x, player->transform().position().x, 0.3f);
}

// The off-screen arrow, pointing at a ball beyond each edge and corner of the screen: it shows
// whole inside the safe area and clear of every HUD piece (an arrow under the wallet or the gear
// points nowhere), on phones with and without a notch, a dense phone and a tablet.
TEST_F(HudLayoutTest, TheOffScreenArrowStaysInTheSafeAreaClearOfTheHud) {
  const Screen screens[] = {
      {"phone", 540, 960, {}},
      {"small phone 360x640", 360, 640, {}},
      {"phone with a notch and a home bar", 540, 960, {0, 30, 540, 870}},
      {"1080x1920 phone at 420 dpi", 1080, 1920, {}, 420},
      {"tablet", 1536, 2048, {}},
  };
  for (const Screen& s : screens) {
    boot(s, 2);
    Pointer* pointer = engine::World::instance().findObjectOfType<PointerHandler>()->getPointer();
    game::Ball* ball = LevelManager::Instance()->CurrentLevel()->Ball();
    ASSERT_TRUE(pointer && ball);
    pointer->SetTarget(&ball->transform());
    engine::Camera* cam = engine::Camera::main();
    const float depth = cam->worldToScreenPoint(ball->transform().position()).z;
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    for (const glm::vec2 at :
         {glm::vec2(-0.3f, 1.5f), glm::vec2(0.02f, 1.2f), glm::vec2(0.5f, 1.5f),
          glm::vec2(0.98f, 1.2f), glm::vec2(1.3f, 1.5f), glm::vec2(1.5f, 0.5f),
          glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, -0.5f)}) {
      SCOPED_TRACE(testing::Message()
                   << s.what << ", ball at " << at.x << "," << at.y << " of the screen");
      ball->transform().setPosition(cam->screenToWorldPoint({at.x * w, at.y * h, depth}));
      frames(1);
      ASSERT_TRUE(pointer->isShown());
      // The arrow's square, unturned (the sprite keeps inside it whichever way it points).
      const float scale = MainCanvas::Instance()->Canvas()->scaleFactor();
      const glm::vec2 half =
          pointer->gameObject()->getComponent<engine::RectTransform>()->rect().size * scale * 0.5f;
      const Box arrow{pointer->arrowPos() - half, pointer->arrowPos() + half};
      EXPECT_TRUE(arrow.inside(safeArea())) << arrow;
      for (const auto& [piece, b] : hudBoxes())
        EXPECT_FALSE(arrow.overlaps(b)) << piece << " " << b << " covers the arrow " << arrow;
    }
    TearDown();
    SetUp();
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
  const int amounts[] = {0,       7,        999,        1500, 12340,  99999,  123456,
                         1234567, 99999999, 2147483647, -20,  -99999, INT_MIN};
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
      EXPECT_LE(engine::text_metrics::lineWidth(text, label->fontSize()), room + 0.5f)
          << "font " << label->fontSize();
      EXPECT_LE(label->fontSize(), authored);
      // Positive amounts (up to seven characters, "2147.5M") stay readable; the text shrinks only
      // once the pill has taken all the room it has.
      if (amount >= 0) {
        EXPECT_GE(label->fontSize(), 0.45f * authored) << text;
      }
      if (label->fontSize() < authored) {
        EXPECT_NEAR(wallet->gameObject()->getComponent<engine::RectTransform>()->rect().width(),
                    wallet->gameObject()->getComponent<PillFitter>()->maxWidth(), 0.01f);
      }
      const auto boxes = hudBoxes();
      for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].second.inside(safeArea())) << boxes[i].first << " " << boxes[i].second;
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes[i].second.overlaps(boxes[j].second))
              << boxes[i].first << " " << boxes[i].second << " over " << boxes[j].first << " "
              << boxes[j].second;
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
