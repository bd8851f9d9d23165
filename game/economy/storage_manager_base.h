#pragma once
// The settings toggles and the collectable amounts, read from the preferences store at every
// access: the store is the one source of truth.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "game/core/game_types.h"
#include "game/core/singleton.h"

namespace game {

class StorageManager;

class StorageManagerBase : public Singleton<StorageManager> {
 public:
  // One on/off toggle; on when never written.
  class AudioDataBase {
   public:
    explicit AudioDataBase(std::string savingName) : m_SavingName(std::move(savingName)) {}
    AudioDataBase(const AudioDataBase& o)
        : m_SavingName(o.m_SavingName) {}  // listeners stay behind
    AudioDataBase& operator=(const AudioDataBase& o) {
      m_SavingName = o.m_SavingName;
      return *this;
    }
    virtual ~AudioDataBase() = default;

    bool IsOn() const;
    // Writes and raises onValueChanged, also when the value does not change.
    void setIsOn(bool value);
    const std::string& savingName() const { return m_SavingName; }

    engine::Event<> onValueChanged;

   private:
    std::string m_SavingName;
  };

  // A toggle with a fixed volume.
  class AudioData : public AudioDataBase {
   public:
    AudioData(std::string savingName, float defaultValue)
        : AudioDataBase(std::move(savingName)), m_DefaultValue(defaultValue) {}
    float Value() const { return m_DefaultValue; }

   private:
    float m_DefaultValue;
  };

  // The preferences-store keys of the three settings toggles.
  static constexpr const char* kVibrationKey = "Vibration";
  static constexpr const char* kSoundKey = "Sound";
  static constexpr const char* kMusicKey = "Music";

  AudioDataBase& Vibration() { return m_Vibration; }
  AudioData& Sound() { return m_Sound; }
  AudioData& Music() { return m_Music; }

  virtual int GetCollectable(eCollectable collectable);
  virtual void SetCollectable(eCollectable collectable, int amount);

 protected:
  StorageManagerBase() = default;

 private:
  AudioDataBase m_Vibration{kVibrationKey};
  AudioData m_Sound{kSoundKey, 0.5f};
  AudioData m_Music{kMusicKey, 0.5f};
};

}  // namespace game
