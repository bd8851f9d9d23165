/*
 * Answers a graphic's colour, canvas and hit questions by looking up its groups and rectangle on
 * each call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace engine {

// Walks the ancestors every time; the overload taking groupAlpha avoids that.
glm::vec4 Graphic::drawColor() const { return drawColor(CanvasGroup::alphaFor(*gameObject())); }

RectTransform* Graphic::rectTransform() const {
  return ui_detail::find<RectTransform>(*gameObject());
}

Canvas* Graphic::canvas() const {
  // Without a RectTransform the result is null, even below a canvas.
  RectTransform* r = rectTransform();
  return r ? r->rootCanvas() : nullptr;
}

bool Graphic::hitTest(glm::vec2 px) const {
  RectTransform* r = rectTransform();
  return r && r->containsScreenPoint(px, false);
}

}  // namespace engine
