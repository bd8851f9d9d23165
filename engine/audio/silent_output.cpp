#include "engine/audio/silent_output.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SilentOutput::update(double seconds) {
  if (!(seconds > 0)) return;
  pendingFrames_ += seconds * AudioClip::kFrequency;
  // The small tolerance keeps 60 frames of 1/60 s from falling a hair short of a second.
  const double whole = std::floor(pendingFrames_ + 1e-6);
  pendingFrames_ = std::max(0.0, pendingFrames_ - whole);
  if (whole > 0) mixer_.advance(static_cast<size_t>(whole));
}

}  // namespace engine
