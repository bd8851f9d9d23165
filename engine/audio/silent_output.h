#pragma once
// The output of headless runs and of machines without a sound card: nothing is heard, but
// every voice advances on the game clock, so a clip is playing for exactly its length.
#include <cstdint>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"

namespace engine {

class SilentOutput final : public AudioOutput {
 public:
  explicit SilentOutput(Mixer& mixer) : m_Mixer(mixer) {}
  void update(double seconds) override;
  bool isDevice() const override { return false; }

 private:
  Mixer& m_Mixer;
  double m_PendingFrames = 0;  // fractions of a frame carried to the next update
};

}  // namespace engine
