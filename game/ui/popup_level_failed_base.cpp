/*
 * Registers the shared parent of the failure popups without any reflected fields.
 */
#include "game/ui/popup_level_failed_base.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(Popup_LevelFailedBase, "Popup_LevelFailedBase") {}

}  // namespace game
