#include "game/ball/ball.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(Ball, "Ball") {}
