/*
 * Binds the slot and shade of LookPaint to their record field names.
 */
#include "game/presentation/look_paint.h"

#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(LookPaint, "LookPaint") {
  t.field("slot", &LookPaint::m_Slot).field("shade", &LookPaint::m_Shade);
}

}  // namespace game
