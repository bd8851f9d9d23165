/*
 * Registers the empty ShortcutManager component by name, with no fields.
 */
#include "game/utils/shortcut_manager.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(ShortcutManager, "ShortcutManager") {}
