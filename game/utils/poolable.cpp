/*
 * Registers the Poolable base by name, with no fields.
 */
#include "game/utils/poolable.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(Poolable, "Poolable") {}
