#include "game/boot.h"

namespace game {

bool boot(const BootOptions&) { return true; }
bool afterFrame() { return true; }
int exitCode() { return 0; }

}  // namespace game
