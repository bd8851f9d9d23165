#pragma once
// The game's one mixer and its output. Starts silent; the front-end calls openDevice(), and a
// machine without a sound card then plays on silently after a single warning line.
#include <memory>
#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"

namespace engine {

struct EnginePart;

class Audio {
 public:
  static Mixer& mixer();
  static AudioOutput& output();

  // Opens the default sound device. False (and the silent output stays) when it cannot be had;
  // the reason is logged as a warning once per run, however often this is called.
  static bool openDevice();
  static bool deviceOpen();
  // Closes the device, if any, and goes back to the silent output.
  static void useSilentOutput();

  // While the game is paused (the window lost the player) the device plays nothing; a device
  // opened during the pause starts paused.
  static void setPaused(bool paused);
  static bool paused();

  // Once per frame with the frame's real time: the silent output advances playback, and voices
  // that ended are forgotten.
  static void update(double seconds);

  // Stops every voice and closes the device (shutdown, tests). The one-warning rule starts over.
  static void shutdown();
  static std::unique_ptr<EnginePart> makeState();  // the engine owns mixer and output
};

}  // namespace engine
