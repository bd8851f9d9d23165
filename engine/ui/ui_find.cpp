#include "engine/ui/ui_find.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Matches from the right: for "Popup/Button" the object must be "Button" and its parent "Popup".
// Ancestors above the first name are not checked, but running out of parents early is a mismatch.
bool matchesPath(const GameObject& o, std::string_view path) {
  const Transform* t = &o.transform();
  while (!path.empty()) {
    if (!t) return false;
    const size_t slash = path.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (t->gameObject()->name() != last) return false;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    t = t->parent();
  }
  return true;
}

}  // namespace

RectTransform* findUiRect(std::string_view name) {
  if (name.empty()) return nullptr;
  // The canvas drawn last first, and in it the last match in the hierarchy's order (the one
  // drawn on top). Nothing is listed on the way: the bot looks up its buttons in play.
  const std::vector<Canvas*>& canvases = Canvas::rootCanvasesNow();
  for (size_t i = canvases.size(); i-- > 0;) {
    RectTransform* last = nullptr;
    canvases[i]->gameObject()->visit(false, [&](const GameObject& o) {
      if (auto* r = o.getComponent<RectTransform>(); r && matchesPath(o, name)) last = r;
      return true;
    });
    if (last) return last;
  }
  return nullptr;
}

std::optional<glm::vec2> uiTapPoint(std::string_view name) {
  RectTransform* r = findUiRect(name);
  if (!r) return std::nullopt;
  return r->worldCenter();
}

}  // namespace engine
