#pragma once

namespace game {

namespace Extensions {

class FloatExtension {
 public:
  // Angles in degrees, each brought into (-180, 180] before clamping. Terminates for any float:
  // huge values reduce exactly, infinities and NaN come out as NaN.
  static float ClampAngle(float angle, float min, float max);
};

}  // namespace Extensions

}  // namespace game
