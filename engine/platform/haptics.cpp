/*
 * Turns patterns into single rumble pulses and plays them on whatever can vibrate. Each request
 * goes through play(), which tries the browser page, then the SDL device, and logs the pulse if
 * neither took it; the request is recorded in any case. The SDL device is opened by the first call
 * that needs it and kept in the engine part until shutdown or the part's destruction.
 */
#include "engine/platform/haptics.h"

#include "engine/platform/web_page.h"

#include "engine/core/engine_part.h"
#include "engine/core/log.h"

#include <SDL.h>

namespace engine {
namespace {

constexpr size_t kMaxRecorded = 1024;

struct State final : EnginePart {
  static constexpr PartId kPart = PartId::Haptics;
  ~State() override { close(); }
  // The device goes before the subsystem it belongs to. Resetting every field makes a second call
  // harmless and lets a later request probe again.
  void close() {
    if (device) SDL_HapticClose(device);
    device = nullptr;
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    subsystemUp = false;
    probed = false;
  }

  bool deviceEnabled = true;
  bool probed = false;
  // SDL counts subsystem starts, so only a start that succeeded here may be paired with a quit.
  bool subsystemUp = false;
  SDL_Haptic* device = nullptr;
  std::vector<HapticCall> calls;
};

State& state() { return enginePart<State>(); }

// Opens the first haptic device that can rumble, once.
SDL_Haptic* device() {
  State& s = state();
  if (!s.deviceEnabled) return nullptr;
  if (s.probed) return s.device;
  // Set before the attempt, so a failed search is remembered too and not repeated with each pulse.
  s.probed = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  s.subsystemUp = true;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      s.device = h;
      logInfo("Haptics: rumble on {}", SDL_HapticName(i) ? SDL_HapticName(i) : "device");
      break;
    }
    // Reached only by devices that cannot rumble; the chosen one leaves the loop still open.
    SDL_HapticClose(h);
  }
  return s.device;
}

}  // namespace

// Short, crisp pulses for selections and impacts, longer ones for notifications; strength
// rises with the weight of the event. One rumble each: SDL's rumble plays a single pulse.
HapticPulse Haptics::pulseFor(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return {0.25f, 12};
    case HapticPattern::Success: return {0.6f, 60};
    case HapticPattern::Warning: return {0.75f, 90};
    case HapticPattern::Failure: return {1.0f, 140};
    case HapticPattern::LightImpact: return {0.3f, 20};
    case HapticPattern::MediumImpact: return {0.55f, 35};
    case HapticPattern::HeavyImpact: return {0.85f, 50};
    case HapticPattern::RigidImpact: return {1.0f, 15};
    case HapticPattern::SoftImpact: return {0.4f, 70};
  }
  // Reached only by a value outside the enumerators.
  return {0.5f, 30};
}

HapticPulse Haptics::vibrationPulse() { return {1.0f, 400}; }

const char* Haptics::name(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return "selection";
    case HapticPattern::Success: return "success";
    case HapticPattern::Warning: return "warning";
    case HapticPattern::Failure: return "failure";
    case HapticPattern::LightImpact: return "light impact";
    case HapticPattern::MediumImpact: return "medium impact";
    case HapticPattern::HeavyImpact: return "heavy impact";
    case HapticPattern::RigidImpact: return "rigid impact";
    case HapticPattern::SoftImpact: return "soft impact";
  }
  return "?";
}

void Haptics::haptic(HapticPattern pattern, bool defaultToRegularVibrate,
                     bool allowVibrationOnLegacyDevices, int controllerIndex) {
  HapticCall call;
  call.pattern = pattern;
  call.defaultToRegularVibrate = defaultToRegularVibrate;
  call.allowVibrationOnLegacyDevices = allowVibrationOnLegacyDevices;
  call.controllerIndex = controllerIndex;
  // The pattern alone decides the pulse; the other arguments just travel into the record.
  call.pulse = pulseFor(pattern);
  play(call);
}

void Haptics::vibrate() {
  HapticCall call;
  call.pulse = vibrationPulse();
  play(call);
}

void Haptics::play(HapticCall call) {
  // A phone's browser has no rumble device for SDL, only navigator.vibrate (no strengths).
  if (state().deviceEnabled && WebPage::vibrate(call.pulse.durationMs))
    call.deliveredToDevice = true;
  else if (SDL_Haptic* h = device()) {
    call.deliveredToDevice =
        SDL_HapticRumblePlay(h, call.pulse.strength, call.pulse.durationMs) == 0;
  }
  if (!call.deliveredToDevice) {
    logInfo("Haptic {} (strength {:.2f}, {} ms)", call.pattern ? name(*call.pattern) : "vibrate",
            call.pulse.strength, call.pulse.durationMs);
  }
  std::vector<HapticCall>& calls = state().calls;
  // Dropping the oldest first keeps the list in order and at 1024 entries at most.
  if (calls.size() >= kMaxRecorded) calls.erase(calls.begin());
  calls.push_back(call);
}

void Haptics::setDeviceEnabled(bool enabled) {
  // Closes the device while disabling; enabling opens nothing until the next request.
  if (!enabled) shutdown();
  state().deviceEnabled = enabled;
}

// Not a mere query: the first call may start the subsystem and open the device.
bool Haptics::hasDevice() { return device() != nullptr; }

// The record and the enabled flag survive, so a later pulse can open the device again.
void Haptics::shutdown() { state().close(); }

std::unique_ptr<EnginePart> Haptics::makeState() { return std::make_unique<State>(); }

const std::vector<HapticCall>& Haptics::calls() { return state().calls; }

void Haptics::clearCalls() { state().calls.clear(); }

}  // namespace engine
