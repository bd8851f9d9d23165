/*
 * Turns a text script into commands and plays them against the running game. parse() checks the
 * whole text up front, one command per line, so syntax errors show before anything runs; what
 * depends on the scene, such as a hand, a popup or a basket, is looked up only when its command
 * runs. ScriptRunner::step() is called once per frame: it sends the releases left from the
 * previous step, advances a glide, then runs commands until one has to wait. Pointer and key
 * commands go through the engine's input sink, while others call the game's objects directly.
 */
#include "game/automation/script.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/file_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_find.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/core/event_tap.h"
#include "game/core/level_manager.h"
#include "game/economy/collectable_manager.h"
#include "game/economy/collectable_wallet.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "game/ui/popup_manager.h"

namespace game {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole token has to be a finite number: "12px" stops after two of four characters and fails,
// and so do "nan" and "inf", which std::stod itself would accept. What std::stod throws on other
// text or an overflow becomes false as well.
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size() && std::isfinite(out);
}

// Screen coordinates: far beyond any screen, yet a long run of movebys still stays finite in a
// float (a coordinate that became infinite would turn the dragged figure into NaN).
constexpr double kMaxPixels = 1e9;
bool tooFar(double x, double y) { return std::fabs(x) > kMaxPixels || std::fabs(y) > kMaxPixels; }
const char* const kTooFar = "coordinates must be at most 1e9 pixels either way";

}  // namespace

std::optional<engine::Key> Script::keycode(const std::string& name) {
  return engine::keyFromName(name);
}

// Stops at the first bad line with `error` set as label:line: problem; `out` then still holds the
// commands before it, so it is of use only when this returns true. A text without commands parses
// to an empty list.
bool Script::parse(const std::string& text, const std::string& label,
                   std::vector<ScriptCommand>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto bad = [&](const std::string& problem) {
    error = label + ":" + std::to_string(lineNo) + ": " + problem;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // A '#' starts a comment anywhere in the line, so no argument can contain one. Blank and
    // comment lines still count toward lineNo.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    if (cmd == "wait" || cmd == "at") {
      c.kind = cmd == "wait" ? ScriptCommand::Kind::Wait : ScriptCommand::Kind::At;
      if (args != 1 || !number(w[1], c.seconds) || c.seconds < 0)
        return bad(cmd + " expects one number of seconds (0 or more)");
    } else if (cmd == "down" && args == 1 && (w[1] == "hand0" || w[1] == "hand1")) {
      // This form and the bare "up" have to be matched before the general pointer branch, which
      // would reject them for lacking two numbers.
      c.kind = ScriptCommand::Kind::DownHand;
      c.hand = w[1] == "hand0" ? 0 : 1;
    } else if (cmd == "up" && args == 0) {
      c.kind = ScriptCommand::Kind::UpHere;
    } else if (cmd == "moveby") {
      // Unlike in the other pointer commands, the point holds an offset from the pointer's
      // position, not a place on the screen.
      c.kind = ScriptCommand::Kind::MoveBy;
      double x = 0, y = 0;
      if (args != 2 || !number(w[1], x) || !number(w[2], y))
        return bad("moveby expects DX DY (pixels)");
      if (tooFar(x, y)) return bad(kTooFar);
      c.point = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
      c.kind = cmd == "down"   ? ScriptCommand::Kind::Down
               : cmd == "move" ? ScriptCommand::Kind::Move
               : cmd == "up"   ? ScriptCommand::Kind::Up
                               : ScriptCommand::Kind::Tap;
      double x = 0, y = 0;
      // One argument means a UI object's name. Its place is found when the tap runs, so the point
      // stays 0, 0 until then.
      if (cmd == "tap" && args == 1) {
        c.kind = ScriptCommand::Kind::TapName;
        c.name = w[1];
      } else if (args != 2 || !number(w[1], x) || !number(w[2], y)) {
        return bad(cmd + (cmd == "tap"    ? " expects X Y (pixels) or the name of a UI object"
                          : cmd == "down" ? " expects X Y (pixels), hand0 or hand1"
                          : cmd == "up"   ? " expects X Y (pixels), or nothing"
                                          : " expects X Y (pixels)"));
      } else if (tooFar(x, y)) {
        return bad(kTooFar);
      }
      c.point = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    } else if (cmd == "key") {
      c.kind = ScriptCommand::Kind::Key;
      if (args != 1) return bad("key expects one key name");
      auto code = keycode(w[1]);
      if (!code) return bad("unknown key \"" + w[1] + "\"");
      c.name = w[1];
      c.key = *code;
    } else if (cmd == "score") {
      c.kind = ScriptCommand::Kind::Score;
      if (args != 1 || (w[1] != "player" && w[1] != "enemy"))
        return bad("score expects player or enemy");
      c.name = w[1];
    } else if (cmd == "fall") {
      c.kind = ScriptCommand::Kind::Fall;
      if (args != 1 || (w[1] != "player" && w[1] != "enemy"))
        return bad("fall expects player or enemy");
      c.name = w[1];
    } else if (cmd == "coins" || cmd == "spend") {
      c.kind = cmd == "coins" ? ScriptCommand::Kind::Coins : ScriptCommand::Kind::Spend;
      double n = 0;
      // The range is tested before the cast, because converting a double that does not fit an int
      // is undefined. 2.5 fails the floor test; negative whole numbers pass.
      if (args != 1 || !number(w[1], n) || n != std::floor(n) || n < INT_MIN || n > INT_MAX)
        return bad(cmd + " expects a whole number of coins");
      c.amount = static_cast<int>(n);
    } else if (cmd == "popup") {
      // The class name is not checked here: an unknown one fails only when the command runs.
      c.kind = ScriptCommand::Kind::Popup;
      if (args != 1) return bad("popup expects the class name of a popup");
      c.name = w[1];
    } else if (cmd == "bot") {
      c.kind = ScriptCommand::Kind::Bot;
      if (args != 1 || (w[1] != "on" && w[1] != "off" && w[1] != "newcomer"))
        return bad("bot expects on, off or newcomer");
      c.name = w[1];
    } else if (cmd == "win" || cmd == "lose" || cmd == "quit") {
      c.kind = cmd == "win"    ? ScriptCommand::Kind::Win
               : cmd == "lose" ? ScriptCommand::Kind::Lose
                               : ScriptCommand::Kind::Quit;
      if (args != 0) return bad(cmd + " takes no arguments");
    } else {
      return bad("unknown command \"" + cmd + "\"");
    }
    out.push_back(std::move(c));
  }
  return true;
}

// The file name doubles as the label, so parse errors and failures at run time point to file and
// line.
bool Script::load(const std::string& file, std::vector<ScriptCommand>& out, std::string& error) {
  engine::FileContents read = engine::FileSystem::read(file, engine::FileKind::Script);
  if (read.outcome != engine::ReadOutcome::Ok) {
    error = file + ": cannot read the script";
    // Only a failed read brings its own reason; other outcomes get the plain message.
    if (read.outcome == engine::ReadOutcome::Failed) error += " (" + read.error + ")";
    return false;
  }
  return parse(read.data, file, out, error);
}

namespace {
// The player's hand i on the screen, through the camera the hand steering picks with.
std::optional<glm::vec2> handOnScreen(int i) {
  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  PlayerMainBodyPart* player = level ? level->Player() : nullptr;
  if (!player || static_cast<size_t>(i) >= player->StickableParts().size()) return std::nullopt;
  StickablePart* hand = player->StickableParts()[static_cast<size_t>(i)].get();
  engine::Camera* camera =
      CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance()->MainCamera();
  if (!hand || !camera) return std::nullopt;
  const glm::vec3 p = camera->worldToScreenPoint(hand->transform().position());
  // A point behind the camera has no usable screen position.
  if (p.z <= 0) return std::nullopt;
  return glm::vec2(p);
}
}  // namespace

// Always returns false, so that run() can report a failure and stop in one statement; m_Failed
// tells this stop from a normal end.
bool ScriptRunner::fail(const ScriptCommand& c, const std::string& problem) {
  engine::logError("{}:{}: {}", m_Label, c.line, problem);
  m_Failed = true;
  return false;
}

// Returns true while the script goes on. The order matters: releases first, then the glide, then
// new commands.
bool ScriptRunner::step() {
  engine::InputSink& sink = engine::Input::sink();
  // Taps and keys are pressed in one step and let go in the next, so the game gets a frame in
  // which they are down.
  for (const ScriptCommand& p : m_Pending) {
    if (p.kind == ScriptCommand::Kind::Key)
      sink.key(p.key, false);
    else
      sink.pointerUp(p.point, 0);
  }
  m_Pending.clear();

  const double now = engine::Time::time();
  // Runs before the commands, so an "up" that follows the wait finds the pointer at the glide's
  // end.
  glide(now);
  while (m_Next < m_Commands.size()) {
    if (m_WaitUntil >= 0) {
      // The small margin keeps rounding in the summed times from costing an extra frame. Without a
      // wait in between, commands run within the same frame.
      if (now + 1e-9 < m_WaitUntil) return true;
      m_WaitUntil = -1;
    }
    // m_Next moves on before the command runs, so inside run() it already names the following
    // command; MoveBy looks ahead through it.
    const ScriptCommand& c = m_Commands[m_Next++];
    if (!run(c)) return false;
    if (!m_Pending.empty()) return true;  // a tap or key: later commands see it done
  }
  // The end of the script ends the run, once a last release has gone out.
  if (!m_Pending.empty()) return true;
  // Keeps the run alive through a wait that is the script's last command.
  return m_WaitUntil >= 0 && now + 1e-9 < m_WaitUntil;
}

bool ScriptRunner::run(const ScriptCommand& c) {
  engine::InputSink& sink = engine::Input::sink();
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    // Counts from the moment the command is reached, while At names a time on the engine's clock.
    // An "at 5" reached at 7.2 is already past and holds nothing up.
    case K::Wait: m_WaitUntil = engine::Time::time() + c.seconds; return true;
    case K::At: m_WaitUntil = c.seconds; return true;
    case K::Down:
      m_Pointer = c.point;
      sink.pointerDown(c.point, 0);
      return true;
    case K::DownHand: {
      // Looked up now, not when parsing, because the hand moves with the figure and the camera.
      auto at = handOnScreen(c.hand);
      if (!at)
        return fail(c, "the player's hand " + std::to_string(c.hand) + " is not on the screen");
      // The pointer is brought to the spot before the press, and m_Pointer then serves as the
      // start of a following moveby.
      movePointer(*at);
      sink.pointerDown(*at, 0);
      return true;
    }
    case K::Move: movePointer(c.point); return true;
    // A wait right after it turns the jump into a glide over that wait: "moveby 120 0" with "wait
    // 0.5" has moved 60 pixels after 0.25 s. The wait still runs as the next command and ends
    // together with the glide.
    case K::MoveBy:
      m_Glide = Glide{};
      if (m_Next < m_Commands.size() && m_Commands[m_Next].kind == K::Wait &&
          m_Commands[m_Next].seconds > 0) {
        const double now = engine::Time::time();
        m_Glide = Glide{m_Pointer, c.point, now, now + m_Commands[m_Next].seconds};
      } else {
        movePointer(m_Pointer + c.point);
      }
      return true;
    case K::Up:
      m_Pointer = c.point;
      sink.pointerUp(c.point, 0);
      return true;
    // Lifts at the last position the runner sent, wherever a glide or a tap left it.
    case K::UpHere: sink.pointerUp(m_Pointer, 0); return true;
    case K::Tap:
    case K::TapName: {
      // The copy becomes the release for the next step. It keeps the point found now, so press and
      // release hit the same spot even when the UI object moves in between.
      ScriptCommand up = c;
      if (c.kind == K::TapName) {
        auto p = engine::uiTapPoint(c.name);
        if (!p) return fail(c, "no active UI object named \"" + c.name + "\"");
        up.point = *p;
      }
      movePointer(up.point);
      sink.pointerDown(up.point, 0);
      up.kind = K::Up;
      m_Pending.push_back(up);
      return true;
    }
    case K::Key:
      sink.key(c.key, true);
      // Stored with its kind unchanged, by which step() knows to send a key release and not a
      // pointer one.
      m_Pending.push_back(c);
      return true;
    case K::Win:
    case K::Lose: {
      Level* level =
          LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
      if (!level) return fail(c, "no level is loaded");
      // The argument is the side that wins, so a loss is passed as the enemy's victory.
      level->GameFinished(c.kind == K::Win ? ePlayerType::Player : ePlayerType::Enemy);
      return true;
    }
    case K::Score: {
      Level* level =
          LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
      if (!level) return fail(c, "no level is loaded");
      game::Ball* ball = level->Ball();
      engine::Collider* collider =
          ball ? ball->gameObject()->getComponent<engine::Collider>() : nullptr;
      if (!collider) return fail(c, "the level has no ball");
      const ePlayerType side = c.name == "player" ? ePlayerType::Player : ePlayerType::Enemy;
      if (Basket* basket = Basket::findIn(*level->gameObject(), side)) {
        // Hands the ball's collider straight to the basket's trigger handler, as if the ball had
        // entered, without moving the ball there.
        basket->onTriggerEnter(*collider);
        return true;
      }
      return fail(c, "the level has no " + c.name + " basket");
    }
    case K::Fall: {
      Level* level =
          LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
      if (!level) return fail(c, "no level is loaded");
      MainBodyPart* figure = level->Player();
      // The enemy's figure is reached through its steering, which is searched for among inactive
      // objects too.
      if (c.name == "enemy") {
        EnemyMovingHandler* steering =
            level->gameObject()->getComponentInChildren<EnemyMovingHandler>(true);
        figure = steering ? steering->MainBodyPart() : nullptr;
      }
      if (!figure) return fail(c, "the level has no " + c.name + " figure");
      // The way a hazard sweeps the figure: the first strike makes it fall, and every strike
      // makes the hands it touches let go, so a run of strikes keeps it off the holds.
      figure->OnHitObstacle(true);
      for (const auto& ref : figure->StickableParts())
        if (StickablePart* hand = ref.get()) hand->OnHitObstacle(true);
      return true;
    }
    case K::Coins:
    case K::Spend: {
      CollectableWallet* wallet =
          CollectableManager::IsInstanceNull()
              ? nullptr
              : CollectableManager::Instance()->findWallet(eCollectable::Coin);
      if (!wallet) return fail(c, "there is no coin wallet");
      if (c.kind == K::Spend) {
        // Nothing is checked afterwards, so a spend does not fail the script whatever the wallet
        // makes of it.
        wallet->CanRemove(c.amount);
        return true;
      }
      // The root canvas's own rectangle: its pivot is the centre of the screen.
      engine::Canvas* canvas =
          wallet->targetTransform() ? wallet->targetTransform()->rootCanvas() : nullptr;
      engine::RectTransform* centre =
          canvas ? canvas->gameObject()->getComponent<engine::RectTransform>() : nullptr;
      if (!centre) return fail(c, "the coin wallet is not on a canvas");
      // The event goes out when the wallet calls back, not when this command returns; the script
      // itself does not wait for it.
      wallet->AddWithAnimation(c.amount, centre, [] { EventTap::raised("coinsDone"); });
      return true;
    }
    case K::Popup: {
      PopupManager* popups = PopupManager::IsInstanceNull() ? nullptr : PopupManager::Instance();
      if (!popups) return fail(c, "there is no popup registry");
      // Searches the registered popups whether open or not, and opens the first of that class.
      for (const auto& popup : popups->popups())
        if (popup && popup->type().name == c.name) {
          popups->Open(popup->type());
          return true;
        }
      return fail(c, "no popup of class \"" + c.name + "\"");
    }
    case K::Bot:
      m_BotOff = c.name == "off";
      // Sticks once set: a later "on" or "off" changes m_BotOff but leaves the newcomer mode in
      // place.
      m_BotNewcomer |= c.name == "newcomer";
      return true;
    // Moving to the end leaves no commands for another step; false without m_Failed is a normal
    // end.
    case K::Quit: m_Next = m_Commands.size(); return false;
  }
  return true;
}

// Keeps m_Pointer in step with what was sent; UpHere and MoveBy build on it.
void ScriptRunner::movePointer(glm::vec2 p) {
  m_Pointer = p;
  engine::Input::sink().pointerMove(p);
}

void ScriptRunner::glide(double now) {
  if (m_Glide.end < 0) return;
  const double span = m_Glide.end - m_Glide.start;
  // Worked out from the start each time, not added up per frame, so no error gathers. The cap at 1
  // makes a late frame land exactly on the end point.
  const double f = span > 0 ? std::min(1.0, (now - m_Glide.start) / span) : 1.0;
  movePointer(m_Glide.from + m_Glide.by * static_cast<float>(f));
  // A negative end marks that no glide is running.
  if (f >= 1.0) m_Glide.end = -1;
}

}  // namespace game
