#include "engine/audio/silent_output.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SilentOutput::update(double seconds) {
  if (!(seconds > 0)) return;
  m_PendingFrames += seconds * AudioClip::kFrequency;
  // The small tolerance keeps 60 frames of 1/60 s from falling a hair short of a second.
  const double whole = std::floor(m_PendingFrames + 1e-6);
  m_PendingFrames = std::max(0.0, m_PendingFrames - whole);
  if (whole > 0) m_Mixer.advance(static_cast<size_t>(whole));
}

}  // namespace engine
