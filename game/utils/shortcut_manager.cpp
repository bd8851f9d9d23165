/*
 * Registers ShortcutManager with reflection; the empty body adds no fields.
 */
#include "game/utils/shortcut_manager.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(ShortcutManager, "ShortcutManager") {}

}  // namespace game
