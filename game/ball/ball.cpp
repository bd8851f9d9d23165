#include "game/ball/ball.h"

ENGINE_REGISTER(Ball, "Ball") {}
