#pragma once
// Where the mix goes: a sound device, or nowhere (headless, or no sound card).
namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Once per frame with the frame's real time. A device ignores it: its callback keeps time.
  virtual void update(double seconds) = 0;
  virtual bool isDevice() const = 0;
  // A paused device plays silence and pulls nothing from the mix; the silent output has nothing
  // to pause (it only advances when frames run).
  virtual void setPaused(bool) {}
};

}  // namespace engine
