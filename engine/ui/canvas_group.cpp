/*
 * Folds the settings of the active, enabled groups on an object and its ancestors into one answer,
 * walking up the hierarchy afresh on each call.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
template <typename F>
void forEachGroup(const GameObject& object, F&& f) {
  const TypeInfo& groupType = CanvasGroup::staticType();
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (c->type().isA(groupType) && c->isActiveAndEnabled())
        f(static_cast<const CanvasGroup&>(*c));
}
}  // namespace

float CanvasGroup::alphaFor(const GameObject& object) {
  // Starting at 1 leaves an object without groups unfaded; two groups of 0.5 give 0.25.
  float a = 1.0f;
  forEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::interactableFor(const GameObject& object) {
  bool yes = true;
  forEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.interactable(); });
  return yes;
}

bool CanvasGroup::blocksRaycastsFor(const GameObject& object) {
  bool yes = true;
  forEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts(); });
  return yes;
}

}  // namespace engine
