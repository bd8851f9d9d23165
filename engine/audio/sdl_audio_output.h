#pragma once
// The sound device: SDL_OpenAudioDevice with a callback that pulls the mix. SDL converts from
// our float stereo at 48 kHz to whatever the device wants.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Null when there is no device (no sound card, no driver), with SDL's reason in `error`.
  static std::unique_ptr<SdlAudioOutput> open(Mixer& mixer, std::string& error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void update(double) override {}
  bool isDevice() const override { return true; }
  void setPaused(bool paused) override;
  bool paused() const;  // as SDL reports the device
  const char* driverName() const;
  // Callbacks run so far (tests check that the device really pulls).
  unsigned long callbacks() const;

 private:
  explicit SdlAudioOutput(Mixer& mixer) : m_Mixer(mixer) {}
  static void SDLCALL callback(void* self, Uint8* stream, int len);

  Mixer& m_Mixer;
  SDL_AudioDeviceID m_Device = 0;
  unsigned long m_Callbacks = 0;  // written under the device lock
};

}  // namespace engine
