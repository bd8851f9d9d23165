/*
 * Searches a transform's descendants by name, depth first, and logs lookups that fail.
 */
#include "game/core/extensions/finding_child_extension.h"

#include "engine/core/log.h"

namespace game {

namespace Extensions {

engine::Transform* FindingChildExtension::FindDeepChild(const engine::Transform* parent,
                                                        std::string_view name) {
  if (!parent) return nullptr;
  // Tested before recursing, so a direct child wins even when an earlier sibling's subtree holds
  // the same name.
  if (engine::Transform* direct = parent->find(name)) return direct;
  for (engine::Transform* child : parent->children())
    if (engine::Transform* found = FindDeepChild(child, name)) return found;
  return nullptr;
}

void FindingChildExtension::logNotFound(const engine::Transform* parent, std::string_view name) {
  // A null parent reaches this too, and is logged with an empty object name.
  engine::logError("FindDeepChild didn't find: '{}' on SceneObject: '{}'", name,
                   parent ? parent->gameObject()->name() : std::string());
}

}  // namespace Extensions

}  // namespace game
