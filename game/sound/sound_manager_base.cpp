/*
 * Plays music, effects and interface clicks through three audio sources found among the children,
 * and keeps their volume and mute in step with the stored Music and Sound settings. The value
 * handlers do the syncing, once at awake and then on change events while the component is enabled.
 * Effects asked for while muted are dropped, but a music request is remembered and replayed by the
 * music handler when the toggle goes on.
 */
#include "game/sound/sound_manager_base.h"

#include "game/core/extensions/finding_child_extension.h"
#include "game/economy/storage_manager.h"

namespace game {

void SoundManagerBase::setRefs() {
  using Extensions::FindingChildExtension;
  m_MusicSource =
      FindingChildExtension::FindDeepChild<engine::AudioSource>(&transform(), "Music Source");
  m_SoundSource =
      FindingChildExtension::FindDeepChild<engine::AudioSource>(&transform(), "Sound Source");
  m_UiSoundSource =
      FindingChildExtension::FindDeepChild<engine::AudioSource>(&transform(), "UI Sound Source");
}

StorageManager* SoundManagerBase::m_StorageManager() const { return StorageManager::Instance(); }

// Without a storage manager the music counts as unmuted.
bool SoundManagerBase::IsMusicMuted() const {
  StorageManager* s = m_StorageManager();
  return s && !s->Music().IsOn();
}

bool SoundManagerBase::IsSFXMuted() const {
  StorageManager* s = m_StorageManager();
  return s && !s->Sound().IsOn();
}

const AudioVariablesEditor& SoundManagerBase::AudioData() const {
  return GameConfig::current().Audio;
}

void SoundManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // Both handlers are run by hand once, so the sources take the stored volume and mute without
  // waiting for a change event.
  onMusicValueChanged();
  onSoundValueChanged();
}

void SoundManagerBase::onEnable() {
  Singleton::onEnable();
  if (StorageManager* s = m_StorageManager()) {
    s->Music().onValueChanged.add(this, &SoundManagerBase::onMusicValueChanged);
    s->Sound().onValueChanged.add(this, &SoundManagerBase::onSoundValueChanged);
  }
}

void SoundManagerBase::onDisable() {
  Singleton::onDisable();
  // No lookup here: a storage that is already gone needs no unsubscribing, and none is created.
  if (StorageManager::IsInstanceNull()) return;
  if (StorageManager* s = StorageManager::Instance()) {
    s->Music().onValueChanged.remove(this, &SoundManagerBase::onMusicValueChanged);
    s->Sound().onValueChanged.remove(this, &SoundManagerBase::onSoundValueChanged);
  }
}

void SoundManagerBase::onMusicValueChanged() {
  StorageManager* s = m_StorageManager();
  if (engine::AudioSource* music = m_MusicSource.get()) {
    if (s) music->setVolume(s->Music().Value());
    music->setMute(IsMusicMuted());
  }
  // The flag is separate from the clip because an empty clip is a valid request. With music off at
  // start, PlayMusic(nullptr) sets the flag and stores an empty clip; turning the toggle on leads
  // here and asks for the default soundtrack. With the flag cleared, later volume changes do not
  // repeat the request.
  if (m_MusicPending && !IsMusicMuted()) {
    m_MusicPending = false;
    PlayMusic(m_PendingSoundtrack);
  }
}

void SoundManagerBase::onSoundValueChanged() {
  StorageManager* s = m_StorageManager();
  const bool muted = IsSFXMuted();
  // Effects and interface sounds share the one Sound setting; without a storage manager their
  // volumes stay as they are.
  for (engine::AudioSource* source : {m_SoundSource.get(), m_UiSoundSource.get()}) {
    if (!source) continue;
    if (s) source->setVolume(s->Sound().Value());
    source->setMute(muted);
  }
}

void SoundManagerBase::updateAudioSourcesMuteState() {
  onMusicValueChanged();
  onSoundValueChanged();
}

void SoundManagerBase::PlaySFX(const SoundClip& clip) {
  if (IsSFXMuted()) return;
  engine::AudioSource* source = m_SoundSource.get();
  StorageManager* s = m_StorageManager();
  if (source && clip) source->playOneShot(clip, s ? s->Sound().Value() : 1.0f);
}

void SoundManagerBase::PlayUIClickSound(const SoundClip& clip) {
  if (IsSFXMuted()) return;
  engine::AudioSource* source = m_UiSoundSource.get();
  if (!source) return;
  if (clip) {
    source->playOneShot(clip, 1.0f);
    return;
  }
  // Keyed on the configuration's default sound: with none there is nothing to play.
  if (const SoundClip& fallback = AudioData().UiButtonDefaultSound)
    source->playOneShot(fallback, 1.0f);
  else
    engine::logError("Button click sound wasn't set!");
}

void SoundManagerBase::PlayMusic(const SoundClip& soundtrack) {
  if (IsMusicMuted()) {
    // The clip stays as it is; the request waits for the toggle.
    m_PendingSoundtrack = soundtrack;
    // One request is kept: a newer one replaces the clip stored before it.
    m_MusicPending = true;
    return;
  }
  engine::AudioSource* music = m_MusicSource.get();
  if (soundtrack) {
    if (music) music->setClip(soundtrack);
  } else {
    const SoundClip& fallback = AudioData().DefaultSoundtrack;
    // With no default configured the source is left as it is, and no error is logged.
    if (!fallback) return;
    if (music) music->setClip(fallback);
  }
  playMusic();
}

void SoundManagerBase::playMusic() {
  engine::AudioSource* music = m_MusicSource.get();
  if (!music) {
    engine::logError("Music audio clip wasn't set!");
    return;
  }
  // play() is reached only when the source is not already playing.
  if (music->isPlaying()) return;
  if (music->clip())
    music->play();
  else
    engine::logError("Music audio clip wasn't set!");
}

}  // namespace game
