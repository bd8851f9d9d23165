#pragma once
// A component that plays clips through the game's mixer: one main clip (play, loop, stop) and
// any number of play-once sounds on top. Volume and mute apply live to everything it plays.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component)
 public:
  const AudioClipPtr& clip() const { return m_Clip; }
  // A different clip stops what the main clip was playing; the same clip leaves it running.
  void setClip(AudioClipPtr clip);
  float volume() const { return m_Volume; }
  void setVolume(float volume);  // clamped to [0, 1]
  bool mute() const { return m_Mute; }
  void setMute(bool mute);
  bool loop() const { return m_Loop; }
  void setLoop(bool loop);
  bool playOnAwake() const { return m_PlayOnAwake; }
  void setPlayOnAwake(bool play) { m_PlayOnAwake = play; }

  // Plays the clip from its start (restarting it if it was playing). No clip: nothing.
  void play();
  // Plays `clip` once at volume x volumeScale, over whatever else plays. No clip: a warning.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // True while the main clip or any play-once sound of this source is sounding (muted counts).
  bool isPlaying() const;
  // Stops the main clip and every play-once sound.
  void stop();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void forget();  // drops ids of voices that ended

  AudioClipPtr m_Clip;
  float m_Volume = 1.0f;
  bool m_Mute = false;
  bool m_Loop = false;
  bool m_PlayOnAwake = true;

  VoiceId m_Main = 0;
  std::vector<VoiceId> m_OneShots;
};

}  // namespace engine
