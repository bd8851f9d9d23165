#include "app/frame_pacer.h"

namespace app {

namespace {
// Sleeps overshoot by up to about a millisecond; leaving it out keeps the rate at the refresh
// rate rather than just under it.
constexpr double kSlack = 0.0005;
}  // namespace

double FramePacer::sleepFor(double frameSeconds) const {
  const double rest = m_Interval - frameSeconds - kSlack;
  return rest > 0.0 ? rest : 0.0;
}

}  // namespace app
