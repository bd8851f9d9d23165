#pragma once
// UI objects for render tests, placed from their parent's bottom-left corner.
#include <glm/glm.hpp>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace testsupport {

// A child of `parent` whose rectangle's bottom-left corner sits at `pos` (canvas units).
inline engine::GameObject* cornerRect(const std::string& name, engine::Transform& parent,
                                      glm::vec2 pos, glm::vec2 size) {
  engine::GameObject* o = engine::GameObject::create(name, &parent);
  auto* r = o->addComponent<engine::RectTransform>();
  r->setAnchorMin({0, 0});
  r->setAnchorMax({0, 0});
  r->setPivot({0, 0});
  r->setSizeDelta(size);
  r->setAnchoredPosition(pos);
  return o;
}

}  // namespace testsupport
