#pragma once
// The game's entry point to tweening: one shared TweenManager and shortcuts onto it.
//
//   Tweens::to([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.5f)
//       .setEase(Ease::InSine).onComplete([] { ... });
//   Tweens::delayedCall(1.5f, [] { ... });           // unscaled time
//   Tweens::sequence().append(a).appendInterval(0.2f).appendCallback(f).setLoops(-1);
//   Tweens::localMove(transform(), {0, 1, 0}, 0.3f).setLink(this, LinkBehaviour::KillOnDisable);
//
// The shared manager runs as a World subsystem after update and routines, on Time's deltas.
// Transform builders target their Transform (killTweensOf(&transform) stops them) and die with
// it (setGuard).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/tween/tween_manager.h"

namespace engine {

struct EnginePart;

class Transform;

class Tweens {
 public:
  // Lives for the whole run (never destroyed, so handles held anywhere stay safe at exit).
  static TweenManager& manager();
  static std::unique_ptr<EnginePart> makePart();  // the engine owns the manager

  template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
  requires Tweenable<T>
  static Tween to(G get, S set, std::type_identity_t<T> end, float duration) {
    return manager().to(std::move(get), std::move(set), end, duration);
  }

  template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
  requires Punchable<T>
  static Tween punch(G get, S set, std::type_identity_t<T> punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f) {
    return manager().punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity);
  }

  template <class G, class S>
  requires std::is_invocable_v<S&, const glm::quat&>
  static Tween rotate(G get, S set, const glm::vec3& endDegrees, float duration,
                      RotateMode mode = RotateMode::Fast) {
    return manager().rotate(std::move(get), std::move(set), endDegrees, duration, mode);
  }

  static Tween delayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale = true) {
    return manager().delayedCall(seconds, std::move(callback), ignoreTimeScale);
  }

  static Sequence sequence() { return manager().sequence(); }

  // ---- transforms ----
  static Tween move(Transform& t, const glm::vec3& end, float duration);  // world position
  static Tween moveX(Transform& t, float end, float duration);
  static Tween moveY(Transform& t, float end, float duration);
  static Tween moveZ(Transform& t, float end, float duration);
  static Tween localMove(Transform& t, const glm::vec3& end, float duration);
  static Tween localMoveX(Transform& t, float end, float duration);
  static Tween localMoveY(Transform& t, float end, float duration);
  static Tween localMoveZ(Transform& t, float end, float duration);
  // Euler angles in degrees (LocalAxisAdd: the angles to add).
  static Tween rotate(Transform& t, const glm::vec3& endDegrees, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween localRotate(Transform& t, const glm::vec3& endDegrees, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween scale(Transform& t, const glm::vec3& end, float duration);  // local scale
  static Tween scale(Transform& t, float end, float duration);             // uniform
  static Tween scaleX(Transform& t, float end, float duration);
  static Tween scaleY(Transform& t, float end, float duration);
  static Tween scaleZ(Transform& t, float end, float duration);
  // Punches of local scale and local position.
  static Tween punchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
  static Tween punchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

  static int killTweensOf(TweenTarget target, bool complete = false) {
    return manager().killTweensOf(target, complete);
  }
  static int killAll(bool complete = false) { return manager().killAll(complete); }
  static bool isTweening(TweenTarget target) { return manager().isTweening(target); }
};

}  // namespace engine
