#include "game/utils/shortcut_manager.h"

ENGINE_REGISTER(ShortcutManager, "ShortcutManager") {}
