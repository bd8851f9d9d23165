#include "engine/tween/tweens.h"

namespace engine {

TweenManager& Tweens::manager() {
  static TweenManager* shared = new TweenManager();
  return *shared;
}

}  // namespace engine
