#pragma once
// A hazard: every body part that enters its trigger takes critical damage (the figure falls and
// a hand lets go). Only a collider whose own object carries the body part counts.
#include "engine/core/component.h"

namespace game {

class Obstacle : public engine::Component {
  ENGINE_COMPONENT(Obstacle, engine::Component)

 public:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
