#pragma once
// One hand move as a person makes it: press on the hand, drag, release over the target. The
// finger is steered in a closed loop: each frame it goes to the screen point of an aim point
// that glides from the hand toward the target, plus a correction that grows with the distance
// still left between hand and aim, so neither the drag scale nor the camera's motion has to be
// known.
#include <optional>

#include <glm/glm.hpp>

namespace game {

struct BotScene;
class BotFinger;
class SceneReader;

class HandDrag {
 public:
  struct Settings {
    float glideSpeed = 6.0f;     // world units per second of the aim point
    float dashSpeed = 30.0f;     // the same for a dash at the ball
    float gain = 6.0f;           // correction growth per second and unit of error
    float maxCorrection = 3.0f;  // world units
    float releaseDistance = 0.25f;
    float acceptDistance = 0.6f;  // a hand this close still grabs (the hold's sweep is wider)
    float timeout = 2.0f;         // seconds of dragging before giving up
    float reachTimeout = 4.0f;    // the same for a reach that keeps the finger down
    float pickTimeout = 0.2f;     // seconds to see the pressed hand become the active one
  };
  enum class Status { Idle, Running, Released, Missed, GaveUp };

  HandDrag() = default;
  explicit HandDrag(Settings settings) : m_Settings(settings) {}

  // Starts a move of `hand` toward `target` (world); the press goes out with the next step.
  // `release` false keeps the finger down at the target (reaching for the ball); `dash` moves the
  // finger at once, for a race to the ball.
  void start(int hand, glm::vec3 target, bool release = true, bool dash = false);
  // Moves the target (a ball that moves).
  void retarget(glm::vec3 target) { m_Target = target; }
  // Lifts the finger and forgets the move.
  void cancel(BotFinger& finger);
  // One frame; Running while the move goes on.
  Status step(const BotScene& scene, const SceneReader& reader, BotFinger& finger, float dt);

  bool running() const { return m_Status == Status::Running; }
  int hand() const { return m_Hand; }
  glm::vec3 target() const { return m_Target; }
  float elapsed() const { return m_Elapsed; }

 private:
  Status finish(BotFinger& finger, Status s);

  Settings m_Settings;
  Status m_Status = Status::Idle;
  int m_Hand = -1;
  glm::vec3 m_Target{0.0f};
  glm::vec3 m_Aim{0.0f};
  glm::vec3 m_Correction{0.0f};
  bool m_Release = true;
  bool m_Dash = false;
  bool m_Pressed = false;
  bool m_Picked = false;
  float m_Elapsed = 0;
};

}  // namespace game
