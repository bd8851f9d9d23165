/*
 * Steps the shared TweenManager in the world's frame loop and builds tweens that animate a
 * Transform. TweenPart owns the manager and registers a subsystem whose postUpdate passes it
 * Time's deltas and frame number. The builders hand a getter and a setter to the generic to, punch
 * or rotate, which create the tween in that manager. Both lambdas hold the Transform by reference,
 * so each builder passes its tween through own, whose guard ties it to that Transform.
 */
#include "engine/tween/tweens.h"

#include "engine/core/engine_part.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {
namespace {

class TweenSubsystem final : public Subsystem {
 public:
  explicit TweenSubsystem(TweenManager& m) : m_Manager(m) {}
  SubsystemSlot slot() const override { return SubsystemSlot::Tweens; }
  void postUpdate() override {
    m_Manager.update(Time::deltaTime(), Time::unscaledDeltaTime(), Time::frameCount());
  }
  void onReset() override { m_Manager.killAll(false); }

 private:
  TweenManager& m_Manager;
};

// Every transform tween names its transform as target and dies with it.
Tween own(Tween tween, Transform& t) { return tween.setTarget(&t).setGuard(&t); }

// Works on a copy, so the caller's vector is unchanged: withAxis<1>({1, 2, 3}, 9) returns {1, 9,
// 3}. Axis must be 0, 1 or 2.
template <int Axis>
glm::vec3 withAxis(glm::vec3 v, float value) {
  v[Axis] = value;
  return v;
}

// The setter reads the position afresh on each call and replaces one component, so moveX and moveY
// can run together on one transform. If it wrote back a position stored at the start, each tween
// would undo the other's axis.
template <int Axis>
Tween moveAxis(Transform& t, float end, float duration) {
  return own(
      Tweens::to([&t] { return t.position()[Axis]; },
                 [&t](float v) { t.setPosition(withAxis<Axis>(t.position(), v)); }, end, duration),
      t);
}

template <int Axis>
Tween localMoveAxis(Transform& t, float end, float duration) {
  return own(Tweens::to([&t] { return t.localPosition()[Axis]; },
                        [&t](float v) { t.setLocalPosition(withAxis<Axis>(t.localPosition(), v)); },
                        end, duration),
             t);
}

template <int Axis>
Tween scaleAxis(Transform& t, float end, float duration) {
  return own(Tweens::to([&t] { return t.localScale()[Axis]; },
                        [&t](float v) { t.setLocalScale(withAxis<Axis>(t.localScale(), v)); }, end,
                        duration),
             t);
}

}  // namespace

namespace {
// The engine's tweens. The world's objects go before this part does, so handles that components
// keep are dropped while the manager still stands.
struct TweenPart final : EnginePart {
  static constexpr PartId kPart = PartId::Tweens;
  TweenManager manager;
  // Must stay below manager: members are built in declaration order and destroyed in reverse, so
  // the reference held here is valid for the subsystem's whole life.
  TweenSubsystem subsystem{manager};
  TweenPart() { World::instance().addSubsystem(&subsystem); }
  // A destructor's body runs before the members are destroyed, so the subsystem still exists while
  // the world removes it.
  ~TweenPart() override { World::instance().removeSubsystem(&subsystem); }
};
}  // namespace

TweenManager& Tweens::manager() { return enginePart<TweenPart>().manager; }

std::unique_ptr<EnginePart> Tweens::makePart() { return std::make_unique<TweenPart>(); }

Tween Tweens::move(Transform& t, const glm::vec3& end, float duration) {
  return own(to([&t] { return t.position(); }, [&t](const glm::vec3& v) { t.setPosition(v); }, end,
                duration),
             t);
}
Tween Tweens::moveX(Transform& t, float end, float duration) {
  return moveAxis<0>(t, end, duration);
}
Tween Tweens::moveY(Transform& t, float end, float duration) {
  return moveAxis<1>(t, end, duration);
}
Tween Tweens::moveZ(Transform& t, float end, float duration) {
  return moveAxis<2>(t, end, duration);
}

Tween Tweens::localMove(Transform& t, const glm::vec3& end, float duration) {
  return own(to([&t] { return t.localPosition(); },
                [&t](const glm::vec3& v) { t.setLocalPosition(v); }, end, duration),
             t);
}
Tween Tweens::localMoveX(Transform& t, float end, float duration) {
  return localMoveAxis<0>(t, end, duration);
}
Tween Tweens::localMoveY(Transform& t, float end, float duration) {
  return localMoveAxis<1>(t, end, duration);
}
Tween Tweens::localMoveZ(Transform& t, float end, float duration) {
  return localMoveAxis<2>(t, end, duration);
}

Tween Tweens::rotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  // The lambdas select the template overload, whose second argument must accept a quaternion, so
  // this does not call itself.
  return own(rotate([&t] { return t.rotation(); }, [&t](const glm::quat& q) { t.setRotation(q); },
                    endDegrees, duration, mode),
             t);
}

Tween Tweens::localRotate(Transform& t, const glm::vec3& endDegrees, float duration,
                          RotateMode mode) {
  return own(
      rotate([&t] { return t.localRotation(); },
             [&t](const glm::quat& q) { t.setLocalRotation(q); }, endDegrees, duration, mode),
      t);
}

Tween Tweens::scale(Transform& t, const glm::vec3& end, float duration) {
  return own(to([&t] { return t.localScale(); }, [&t](const glm::vec3& v) { t.setLocalScale(v); },
                end, duration),
             t);
}
Tween Tweens::scale(Transform& t, float end, float duration) {
  // The one number fills all three components: a scale of (1, 2, 4) with end 2 finishes at (2, 2,
  // 2) and loses its proportions.
  return scale(t, glm::vec3(end), duration);
}
Tween Tweens::scaleX(Transform& t, float end, float duration) {
  return scaleAxis<0>(t, end, duration);
}
Tween Tweens::scaleY(Transform& t, float end, float duration) {
  return scaleAxis<1>(t, end, duration);
}
Tween Tweens::scaleZ(Transform& t, float end, float duration) {
  return scaleAxis<2>(t, end, duration);
}

// The setter writes the whole vector, so when a scaleX runs on the same transform, the later of
// the two in an update decides x.
Tween Tweens::punchScale(Transform& t, const glm::vec3& punchBy, float duration, int vibrato,
                         float elasticity) {
  return own(
      punch([&t] { return t.localScale(); }, [&t](const glm::vec3& v) { t.setLocalScale(v); },
            punchBy, duration, vibrato, elasticity),
      t);
}

Tween Tweens::punchPosition(Transform& t, const glm::vec3& punchBy, float duration, int vibrato,
                            float elasticity) {
  return own(
      punch([&t] { return t.localPosition(); }, [&t](const glm::vec3& v) { t.setLocalPosition(v); },
            punchBy, duration, vibrato, elasticity),
      t);
}

}  // namespace engine
