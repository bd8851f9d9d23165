/*
 * Checks that music, effects, button sounds and haptics obey the player's toggles, both at start
 * and when a toggle changes during play. Most tests call services() first, which loads the shipped
 * configuration and brings up storage and sound together; they then flip a toggle in storage and
 * look at the audio sources' clip, mute and playing state. Toggles meant to be off from the start
 * go into Prefs before services() runs. Captured log lines show whether a missing clip or source
 * was reported.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/economy/storage_manager.h"
#include "game/presentation/haptic_manager.h"
#include "game/sound/sound_manager.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;

class SoundManagerTest : public gametest::GameTest {
 protected:
  // The game's configuration (its clips) and the storage and sound services, as the scene has them.
  void services(bool withSources = true) {
    // The configuration is loaded before the services are built, because the soundtrack is
    // expected to be assigned as soon as they start.
    engine::Content::setRoot(GRIPDUNK_CONTENT_DIR);
    engine::Content::loadDataAsset("config.json");
    engine::GameObject* storage = engine::GameObject::createTemplate("StorageManager");
    storage->addComponent<JsonSaver>();
    storage->addComponent<StorageManager>()->resolveReferences();
    engine::GameObject* sound = engine::GameObject::createTemplate("SoundManager");
    auto* manager = sound->addComponent<SoundManager>();
    if (withSources) {
      // The sources are children of the manager's object, and they are added before
      // resolveReferences so that the manager has them to find.
      for (const char* name : {"Music Source", "Sound Source", "UI Sound Source"}) {
        auto* source = engine::GameObject::createTemplate(name, &sound->transform())
                           ->addComponent<engine::AudioSource>();
        // With play on awake off, a source that is playing was started by the manager and not by
        // itself.
        source->setPlayOnAwake(false);
        source->setLoop(std::string(name) == "Music Source");
      }
    }
    manager->resolveReferences();
    // Both objects enter the scene in one call, fully wired, so the sound service starts with the
    // storage it takes its toggles from.
    engine::World::instance().adoptIntoScene({storage, sound});
  }
  SoundManager& sound() { return *SoundManager::Instance(); }
  StorageManager& storage() { return *StorageManager::Instance(); }
  // Dereferences the manager's music source, so services() must have run with its sources.
  engine::AudioSource& music() { return *sound().musicSource(); }
};

TEST_F(SoundManagerTest, TheSoundtrackStartsWithTheServiceAtTheToggleVolumes) {
  services();
  EXPECT_EQ(music().clip(), sound().AudioData().DefaultSoundtrack);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FALSE(music().mute());
  EXPECT_FLOAT_EQ(music().volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound().soundSource()->volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound().uiSoundSource()->volume(), 0.5f);
  EXPECT_TRUE(m_Logs.empty());
}

TEST_F(SoundManagerTest, MusicOffAtStartAssignsNothingUntilTurnedOnThenTheSoundtrackStarts) {
  // Stored before the services exist, so that they start with music already off.
  engine::Prefs::setInt("Music", 0);
  services();
  // With no clip assigned yet, turning the music on has to supply the soundtrack as well as unmute
  // the source.
  EXPECT_FALSE(music().clip());
  EXPECT_TRUE(music().mute());
  EXPECT_FALSE(music().isPlaying());
  storage().Music().setIsOn(true);
  EXPECT_FALSE(music().mute());
  EXPECT_EQ(music().clip(), sound().AudioData().DefaultSoundtrack);
  EXPECT_TRUE(music().isPlaying());
  // Off and on again: the one soundtrack keeps playing, muted in between, and is not restarted.
  storage().Music().setIsOn(false);
  EXPECT_TRUE(music().mute());
  EXPECT_TRUE(music().isPlaying());
  storage().Music().setIsOn(true);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_TRUE(m_Logs.empty());
}

TEST_F(SoundManagerTest, MusicTurnedOffAndOnKeepsPlayingMuted) {
  services();
  storage().Music().setIsOn(false);
  // Off means muted, not stopped: the source still counts as playing, so turning the music on
  // needs no new start.
  EXPECT_TRUE(music().mute());
  EXPECT_TRUE(music().isPlaying());
  storage().Music().setIsOn(true);
  EXPECT_FALSE(music().mute());
  EXPECT_TRUE(music().isPlaying());
}

TEST_F(SoundManagerTest, SoundOffSilencesEffectsAndUiAndSkipsThePlays) {
  services();
  storage().Sound().setIsOn(false);
  EXPECT_TRUE(sound().soundSource()->mute());
  EXPECT_TRUE(sound().uiSoundSource()->mute());
  sound().PlaySFX(sound().AudioData().ScoreSound);
  sound().PlayUIClickSound(nullptr);
  // Mute alone would not prove this, since a muted source can still be playing, as the music does.
  // The play calls themselves must have been dropped.
  EXPECT_FALSE(sound().soundSource()->isPlaying());
  EXPECT_FALSE(sound().uiSoundSource()->isPlaying());
  storage().Sound().setIsOn(true);
  sound().PlaySFX(sound().AudioData().ScoreSound);
  sound().PlayUIClickSound(nullptr);  // the configuration's button sound
  EXPECT_TRUE(sound().soundSource()->isPlaying());
  EXPECT_TRUE(sound().uiSoundSource()->isPlaying());
  EXPECT_TRUE(m_Logs.empty());
}

TEST_F(SoundManagerTest, MissingClipsAreLoggedAsTheGameWordsThem) {
  // A configuration with nothing but its type, so no clip is set.
  content("config.json", R"({"type": "GameConfig"})");
  engine::Content::setRoot(m_ContentDir.string());
  engine::Content::loadDataAsset("config.json");
  engine::GameObject* bare = engine::GameObject::createTemplate("SoundManager");
  bare->addComponent<SoundManager>();
  engine::GameObject* source =
      engine::GameObject::createTemplate("UI Sound Source", &bare->transform());
  source->addComponent<engine::AudioSource>()->setPlayOnAwake(false);
  bare->getComponent<SoundManager>()->resolveReferences();
  // Drops what loading and wiring logged, so the checks below see what comes from the start
  // onwards.
  m_Logs.clear();
  engine::World::instance().adoptIntoScene({bare});
  EXPECT_TRUE(logTexts(LogLevel::Error).empty())
      << "no default soundtrack: nothing to play, silently";
  sound().PlayUIClickSound(nullptr);
  EXPECT_TRUE(logged(LogLevel::Error, "Button click sound wasn't set!"));
  // A valid clip of 480 mono samples at 48000 Hz, 10 ms long. The error below therefore comes from
  // the absent music source, although its text speaks of the clip.
  auto clip = engine::AudioClip::fromFloat("beep", std::vector<float>(480, 0.1f), 1, 48000);
  sound().PlayMusic(clip);  // no music source to take it
  EXPECT_TRUE(logged(LogLevel::Error, "Music audio clip wasn't set!"));
}

TEST_F(SoundManagerTest, HapticsFollowTheVibrationToggle) {
  services();
  auto* haptics = engine::GameObject::create("HapticManager")->addComponent<HapticManager>();
  // Written after the services and the haptic manager are up, so the toggle has to take effect
  // without a restart.
  engine::Prefs::setInt("Vibration", 0);
  haptics->Haptic(engine::HapticPattern::HeavyImpact, true, true);
  EXPECT_TRUE(engine::Haptics::calls().empty());
  engine::Prefs::setInt("Vibration", 1);
  // The two flags differ, so passing them on in the wrong order would show in the checks below.
  haptics->Haptic(engine::HapticPattern::RigidImpact, true, false);
  // Exactly one call: the one made while vibration was off was dropped, not kept for later.
  ASSERT_EQ(engine::Haptics::calls().size(), 1u);
  const engine::HapticCall& call = engine::Haptics::calls()[0];
  EXPECT_EQ(call.pattern, engine::HapticPattern::RigidImpact);
  EXPECT_TRUE(call.defaultToRegularVibrate);
  EXPECT_FALSE(call.allowVibrationOnLegacyDevices);
  // The caller names no controller, and the call then carries -1.
  EXPECT_EQ(call.controllerIndex, -1);
}

}  // namespace
