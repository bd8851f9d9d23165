/*
 * Each builder makes a tween from a getter and a setter lambda that hold the element by reference,
 * and passes it through ownRect or own, which attach the target and the guard. Values go through
 * the component's own accessors. Nothing is stored here; the tween is returned to the caller.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Target and guard differ: the Transform is what a kill by target names, while the guard is the
// RectTransform, because that is the object the lambdas dereference and their reference would
// dangle after it.
Tween ownRect(Tween t, RectTransform& r) { return t.setTarget(&r.transform()).setGuard(&r); }
template <typename C>
Tween own(Tween t, C& c) {
  return t.setTarget(&c).setGuard(&c);
}

template <int Axis>
Tween anchorAxis(RectTransform& r, float end, float duration) {
  return ownRect(Tweens::to([&r] { return r.anchoredPosition()[Axis]; },
                            [&r](float v) {
                              // Reads the position afresh on each update and replaces one
                              // component, so x and y tweens can run together: at (10, 20) with
                              // Axis 0, v = 15 writes (15, 20). A position kept from the start
                              // would undo the other axis's progress.
                              glm::vec2 p = r.anchoredPosition();
                              p[Axis] = v;
                              r.setAnchoredPosition(p);
                            },
                            end, duration),
                 r);
}

}  // namespace

Tween UiTweens::anchorPos(RectTransform& r, glm::vec2 end, float duration) {
  return ownRect(Tweens::to([&r] { return r.anchoredPosition(); },
                            [&r](glm::vec2 p) { r.setAnchoredPosition(p); }, end, duration),
                 r);
}
Tween UiTweens::anchorPosX(RectTransform& r, float end, float duration) {
  return anchorAxis<0>(r, end, duration);
}
Tween UiTweens::anchorPosY(RectTransform& r, float end, float duration) {
  return anchorAxis<1>(r, end, duration);
}

Tween UiTweens::move(RectTransform& r, const glm::vec3& end, float duration) {
  return ownRect(Tweens::to([&r] { return r.position(); },
                            [&r](const glm::vec3& p) { r.setPosition(p); }, end, duration),
                 r);
}

Tween UiTweens::sizeDelta(RectTransform& r, glm::vec2 end, float duration) {
  return ownRect(Tweens::to([&r] { return r.sizeDelta(); },
                            [&r](glm::vec2 s) { r.setSizeDelta(s); }, end, duration),
                 r);
}

Tween UiTweens::punchAnchorPos(RectTransform& r, glm::vec2 punch, float duration, int vibrato,
                               float elasticity, bool snapping) {
  Tween t = ownRect(Tweens::punch([&r] { return r.anchoredPosition(); },
                                  [&r](glm::vec2 p) { r.setAnchoredPosition(p); }, punch, duration,
                                  vibrato, elasticity),
                    r);
  return snapping ? t.setSnapping() : t;
}

Tween UiTweens::fade(CanvasGroup& g, float end, float duration) {
  return own(
      Tweens::to([&g] { return g.alpha(); }, [&g](float a) { g.setAlpha(a); }, end, duration), g);
}

Tween UiTweens::fade(Graphic& g, float end, float duration) {
  return own(
      Tweens::to([&g] { return g.alpha(); }, [&g](float a) { g.setAlpha(a); }, end, duration), g);
}

// The end value includes alpha, so a fade running on the same graphic competes for that channel
// and the last one to update wins.
Tween UiTweens::color(Graphic& g, const glm::vec4& end, float duration) {
  return own(Tweens::to([&g] { return g.color(); }, [&g](const glm::vec4& c) { g.setColor(c); },
                        end, duration),
             g);
}

Tween UiTweens::fillAmount(Image& image, float end, float duration) {
  return own(Tweens::to([&image] { return image.fillAmount(); },
                        [&image](float f) { image.setFillAmount(f); }, end, duration),
             image);
}

}  // namespace engine
