/*
 * Binds three string keys to the private transform references that the getters hand out; the class
 * has no other setter.
 */
#include "game/tutorial/tutorial_helper.h"

#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(TutorialHelper, "TutorialHelper") {
  t.field("FirstMovingPoint", &TutorialHelper::m_FirstMovingPoint)
      .field("SecondMovingPoint", &TutorialHelper::m_SecondMovingPoint)
      .field("BasketPoint", &TutorialHelper::m_BasketPoint);
}

}  // namespace game
