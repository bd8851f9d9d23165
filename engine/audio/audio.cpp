/*
 * Keeps one mixer and one current output in an engine part, and the static calls forward to them.
 * The output starts silent and is replaced when a device opens or closes; each replacement is
 * built on the same mixer. Once per frame the subsystem advances the output and then lets the
 * mixer drop ended voices.
 */
#include "engine/audio/audio.h"

#include "engine/audio/sdl_audio_output.h"
#include "engine/audio/silent_output.h"
#include "engine/core/engine_part.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <memory>
#include <string>

namespace engine {
namespace {

// Advances playback once per frame, after the frame's sounds were started; a world reset
// silences everything that was playing.
struct AudioFrame final : Subsystem {
  SubsystemSlot slot() const override { return SubsystemSlot::Audio; }
  void lateFrame() override { Audio::update(Time::unscaledDeltaTime()); }
  void onReset() override {
    Audio::mixer().stopAll();
    Audio::mixer().collect();
  }
};

struct State final : EnginePart {
  static constexpr PartId kPart = PartId::Audio;
  Mixer mixer;
  // Declared after the mixer, so it is destroyed first, while the mixer it was built on still
  // exists.
  std::unique_ptr<AudioOutput> output;
  bool warned = false;
  // Kept here as well as in the output, because an output can be replaced during a pause.
  bool paused = false;
  AudioFrame frame;

  State() : output(std::make_unique<SilentOutput>(mixer)) {
    World::instance().addSubsystem(&frame);
  }
  // The world was given a pointer to frame, so it must let go before frame is destroyed.
  ~State() override { World::instance().removeSubsystem(&frame); }
};

State& state() { return enginePart<State>(); }

}  // namespace

Mixer& Audio::mixer() { return state().mixer; }
AudioOutput& Audio::output() { return *state().output; }

bool Audio::openDevice() {
  State& s = state();
  if (s.output->isDevice()) return true;
  std::string error;
  std::unique_ptr<SdlAudioOutput> device = SdlAudioOutput::open(s.mixer, error);
  if (!device) {
    if (!s.warned) logWarning("No audio device ({}); the game plays on without sound", error);
    s.warned = true;
    return false;
  }
  logInfo("Audio device open (driver {})", device->driverName());
  // The old output is replaced only now, so a failed open leaves it working.
  s.output = std::move(device);
  if (s.paused) s.output->setPaused(true);
  return true;
}

void Audio::setPaused(bool paused) {
  State& s = state();
  s.paused = paused;
  s.output->setPaused(paused);
}

bool Audio::paused() { return state().paused; }

bool Audio::deviceOpen() { return state().output->isDevice(); }

void Audio::useSilentOutput() {
  State& s = state();
  if (s.output->isDevice()) s.output = std::make_unique<SilentOutput>(s.mixer);
}

void Audio::update(double seconds) {
  State& s = state();
  // Advance first, so voices that end in this step are collected in the same frame.
  s.output->update(seconds);
  s.mixer.collect();
}

std::unique_ptr<EnginePart> Audio::makeState() { return std::make_unique<State>(); }

void Audio::shutdown() {
  State& s = state();
  s.mixer.stopAll();
  // A silent output rather than null, because output() and update() dereference it unchecked.
  s.output = std::make_unique<SilentOutput>(s.mixer);
  s.mixer.collect();
  s.warned = false;
}

}  // namespace engine
