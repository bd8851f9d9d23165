#include "engine/audio/sdl_audio_output.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Mixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer));
  SDL_AudioSpec want{};
  want.freq = AudioClip::kFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = 1024;  // ~21 ms: short enough for effects, long enough not to starve
  want.callback = &SdlAudioOutput::callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the device's own format behind the callback.
  out->m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->m_Device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(out->m_Device, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (m_Device == 0) return;
  // Closing waits for a running callback, so the mixer is not touched after this.
  SDL_CloseAudioDevice(m_Device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudioOutput::callback(void* self, Uint8* stream, int len) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  ++out->m_Callbacks;
  const size_t frames = static_cast<size_t>(len) / (sizeof(float) * Mixer::kChannels);
  out->m_Mixer.mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::setPaused(bool paused) { SDL_PauseAudioDevice(m_Device, paused ? 1 : 0); }

bool SdlAudioOutput::paused() const {
  return SDL_GetAudioDeviceStatus(m_Device) == SDL_AUDIO_PAUSED;
}

const char* SdlAudioOutput::driverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

unsigned long SdlAudioOutput::callbacks() const {
  SDL_LockAudioDevice(m_Device);
  unsigned long n = m_Callbacks;
  SDL_UnlockAudioDevice(m_Device);
  return n;
}

}  // namespace engine
