#pragma once
// The output of headless runs and of machines without a sound card: nothing is heard, but
// every voice advances on the game clock, so a clip is playing for exactly its length.
#include <cstdint>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"

namespace engine {

class SilentOutput final : public AudioOutput {
 public:
  explicit SilentOutput(Mixer& mixer) : mixer_(mixer) {}
  void update(double seconds) override;
  bool isDevice() const override { return false; }

 private:
  Mixer& mixer_;
  double pendingFrames_ = 0;  // fractions of a frame carried to the next update
};

}  // namespace engine
