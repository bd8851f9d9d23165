/*
 * Sets one edge offset at a time, keeps the other axis, and returns the same rectangle so that
 * calls can be chained.
 */
#include "game/core/extensions/ui_rect_extension.h"

namespace game {

namespace Extensions::UiRectExtension {

engine::RectTransform& Left(engine::RectTransform& rect, float x) {
  rect.setOffsetMin({x, rect.offsetMin().y});
  return rect;
}
// Inward from the right is negative x, hence the sign: Right(rect, 20) stores -20 in offsetMax.x.
engine::RectTransform& Right(engine::RectTransform& rect, float x) {
  rect.setOffsetMax({-x, rect.offsetMax().y});
  return rect;
}
engine::RectTransform& Bottom(engine::RectTransform& rect, float y) {
  rect.setOffsetMin({rect.offsetMin().x, y});
  return rect;
}
engine::RectTransform& Top(engine::RectTransform& rect, float y) {
  rect.setOffsetMax({rect.offsetMax().x, -y});
  return rect;
}

}  // namespace Extensions::UiRectExtension

}  // namespace game
