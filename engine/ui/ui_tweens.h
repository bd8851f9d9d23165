#pragma once
// Tweens of UI values, on top of the tween facility (see engine/tween/tweens.h for eases, loops,
// sequences and kills).
//
// Rectangle tweens name the object's Transform as their target, like the Transform builders do,
// so Tweens::killTweensOf(&rect.transform()) stops every tween of a UI element, its scale punches
// included. Graphic and canvas group tweens name the component. Each tween dies without touching
// its element once the element is destroyed.
#include <glm/glm.hpp>

#include "engine/tween/tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
 public:
  static Tween anchorPos(RectTransform& r, glm::vec2 end, float duration);
  static Tween anchorPosX(RectTransform& r, float end, float duration);
  static Tween anchorPosY(RectTransform& r, float end, float duration);
  // The pivot's screen position, through the rectangle so anchoredPosition follows at once.
  static Tween move(RectTransform& r, const glm::vec3& end, float duration);
  static Tween sizeDelta(RectTransform& r, glm::vec2 end, float duration);
  static Tween punchAnchorPos(RectTransform& r, glm::vec2 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f, bool snapping = false);

  static Tween fade(CanvasGroup& g, float end, float duration);
  // Only the colour's alpha.
  static Tween fade(Graphic& g, float end, float duration);
  static Tween color(Graphic& g, const glm::vec4& end, float duration);
  static Tween fillAmount(Image& image, float end, float duration);
};

}  // namespace engine
