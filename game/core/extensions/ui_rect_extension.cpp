#include "game/core/extensions/ui_rect_extension.h"

namespace Extensions::UiRectExtension {

engine::RectTransform& Left(engine::RectTransform& rect, float x) {
  rect.offsetMin.x = x;
  return rect;
}
engine::RectTransform& Right(engine::RectTransform& rect, float x) {
  rect.offsetMax.x = -x;
  return rect;
}
engine::RectTransform& Bottom(engine::RectTransform& rect, float y) {
  rect.offsetMin.y = y;
  return rect;
}
engine::RectTransform& Top(engine::RectTransform& rect, float y) {
  rect.offsetMax.y = -y;
  return rect;
}

}  // namespace Extensions::UiRectExtension
