#pragma once
// The game's audio: a music, an effect and a UI source, each muted by its settings toggle and
// kept in step with it.
#include "engine/audio/audio_source.h"
#include "game/core/game_config.h"
#include "game/core/singleton.h"

namespace game {

class SoundManager;
class StorageManager;

class SoundManagerBase : public Singleton<SoundManager> {
 public:
  bool IsMusicMuted() const;
  bool IsSFXMuted() const;
  // The configuration's audio record, read at every use.
  const AudioVariablesEditor& AudioData() const;

  virtual void PlayUIClickSound(const SoundClip& clip);
  virtual void PlaySFX(const SoundClip& clip);
  // None means the configuration's default soundtrack.
  void PlayMusic(const SoundClip& soundtrack);

  engine::AudioSource* musicSource() const { return m_MusicSource.get(); }
  engine::AudioSource* soundSource() const { return m_SoundSource.get(); }
  engine::AudioSource* uiSoundSource() const { return m_UiSoundSource.get(); }

  void resolveReferences() override { setRefs(); }

 protected:
  SoundManagerBase() = default;
  virtual void setRefs();
  void OnAwakeEvent() override;
  void onEnable() override;
  void onDisable() override;

  void onMusicValueChanged();
  void onSoundValueChanged();
  void updateAudioSourcesMuteState();

  engine::Ref<engine::AudioSource> m_MusicSource;
  engine::Ref<engine::AudioSource> m_SoundSource;
  engine::Ref<engine::AudioSource> m_UiSoundSource;

 private:
  StorageManager* m_StorageManager() const;
  void playMusic();
  // A soundtrack asked for while the music toggle was off: it starts when the toggle goes on,
  // so turning music on in the settings is heard at once, not at the next start.
  SoundClip m_PendingSoundtrack;
  bool m_MusicPending = false;
};

}  // namespace game
