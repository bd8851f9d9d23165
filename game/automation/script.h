#pragma once
// Timed input for headless runs: one command a line, "#" starts a comment.
//   wait S        S seconds of game time
//   at T          until T seconds of game time since the start
//   down X Y      press at a screen point (pixels, origin bottom-left)
//   down handN    press where the player's hand N (0 or 1) is on the screen this frame
//   move X Y      move the pointer
//   moveby DX DY  move the pointer by DX, DY pixels; when a wait follows, spread evenly over its
//                 frames, so it reads as a drag
//   up X Y        release
//   up            release where the pointer is
//   tap X Y       press, and release on the next frame
//   tap NAME      the same at the centre of the UI object of that name (or path "A/B")
//   key K         a key pressed for one frame (a letter or digit, or space, escape, return, tab,
//                 backspace, left, right, up, down, back: Android's back key)
//   win, lose     the current level finishes for the player or for the opponent
//   score SIDE    the level's ball drops into the basket of SIDE (player or enemy)
//   fall SIDE     a hazard strikes the figure of SIDE: the first strike makes it fall, and every
//                 strike makes its hands let go of their holds
//   bot off, bot on  the --autoplay bot lets go of the pointer and rests, or plays again
//   bot newcomer  the bot plays on at a newcomer's pace: slower drags, no dashes, longer pauses
//   coins N       N coins fly from the screen centre into the coin wallet (AddWithAnimation)
//   spend N       the coin wallet pays N if it can (CanRemove)
//   popup NAME    opens the popup of that class (Popup_Settings, Popup_LevelFailedWithContinue,
//   ...) quit          ends the run
// The end of the script ends the run as quit does.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/key.h"

namespace game {

struct ScriptCommand {
  enum class Kind {
    Wait,
    At,
    Down,
    DownHand,
    Move,
    MoveBy,
    Up,
    UpHere,
    Tap,
    TapName,
    Key,
    Win,
    Lose,
    Score,
    Fall,
    Bot,
    Quit,
    Coins,
    Spend,
    Popup
  };
  Kind kind = Kind::Quit;
  int line = 0;
  double seconds = 0;
  glm::vec2 point{0};
  std::string name;
  engine::Key key = engine::Key::Unknown;
  int hand = 0;    // down handN
  int amount = 0;  // coins N, spend N
};

class Script {
 public:
  // Parses the text; on a bad line returns false with "LABEL:LINE: problem" in error.
  static bool parse(const std::string& text, const std::string& label,
                    std::vector<ScriptCommand>& out, std::string& error);
  static bool load(const std::string& file, std::vector<ScriptCommand>& out, std::string& error);
  // The key of a key name, or none.
  static std::optional<engine::Key> keycode(const std::string& name);
};

// Plays the commands, one frame at a time.
class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptCommand> commands, std::string label)
      : m_Commands(std::move(commands)), m_Label(std::move(label)) {}

  // Runs what is due after a frame. False when the run should end (quit, the end of the
  // script, or a failure).
  bool step();
  bool failed() const { return m_Failed; }
  // Whether the script has the --autoplay bot resting ("bot off").
  bool botOff() const { return m_BotOff; }
  // Whether the script asked the bot for a newcomer's pace ("bot newcomer").
  bool botNewcomer() const { return m_BotNewcomer; }

 private:
  bool fail(const ScriptCommand& c, const std::string& problem);
  bool run(const ScriptCommand& c);

  std::vector<ScriptCommand> m_Commands;
  std::string m_Label;
  size_t m_Next = 0;
  double m_WaitUntil = -1;
  bool m_Failed = false;
  bool m_BotOff = false;
  bool m_BotNewcomer = false;
  // Releases that finish a tap or a key press on the next frame.
  std::vector<ScriptCommand> m_Pending;
  // Where the script last put the pointer, and a moveby being spread over a wait.
  glm::vec2 m_Pointer{0.0f};
  struct Glide {
    glm::vec2 from{0.0f}, by{0.0f};
    double start = 0, end = -1;  // end < 0: none
  } m_Glide;
  void movePointer(glm::vec2 p);
  void glide(double now);
};

}  // namespace game
