#include "game/utils/poolable.h"

ENGINE_REGISTER(Poolable, "Poolable") {}
