/*
 * Lays out the tuning values as nested plain records under GameConfig. The base class declares
 * record types for input, audio, collectables and popups; structs outside it extend those records,
 * and GameConfig holds one of each plus the gameplay record. The initialisers written here are
 * also the fallback, since defaults() is simply a default-constructed GameConfig. Readers start at
 * current() and walk down the members, while reflect functions describe the same tree to the
 * engine.
 */
#pragma once
// Every tuning value of the game, in one data asset. Read at every use, never written: readers
// get the records through const references.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "game/core/content_types.h"
#include "game/core/data_range.h"
#include "game/core/singleton_data_asset.h"

namespace game {

// An incomplete type is enough for the shared_ptr below; code that uses the asset's members must
// include its own header.
class CollectableAnimationData;
// Declared early because GameConfigBase passes it as a template argument to its own base before
// GameConfig is defined.
class GameConfig;

class GameConfigBase : public SingletonDataAsset<GameConfig> {
 public:
  ~GameConfigBase() override = default;

  struct InputVariablesEditorBase {
    struct JoystickData {
      bool IsShowVisuals = false;
      bool IsStatic = false;
      bool IsResetDirection = false;
      float Radius = 120;
      float HandleRadiusMultiplier = 0.25f;
      static void reflect(engine::RecordBuilder<JoystickData>& t);
    };
    glm::vec2 DragSensitivity{1, 1};
    bool IsUseJoystick = false;
    JoystickData Joystick;
    bool CalculateMultiTouch = false;
  };

  struct AudioVariablesEditorBase {
    SoundClip UiButtonDefaultSound;
    SoundClip DefaultSoundtrack;
  };

  struct CollectableVariablesEditorBase {
    // The type is qualified with game:: because the member has the same name. Empty by default, so
    // readers must handle null.
    std::shared_ptr<const game::CollectableAnimationData> CollectableAnimationData;
  };

  struct PopupVariablesEditorBase {
    float m_FadeInTime = 0.5f;
    float m_FadeOutTime = 0.3f;
  };

 protected:
  // Protected, so this class exists only as the base part of a derived object.
  GameConfigBase() = default;
};

// Adds no data, only the description of the inherited fields.
struct InputVariablesEditor : GameConfigBase::InputVariablesEditorBase {
  static void reflect(engine::RecordBuilder<InputVariablesEditor>& t);
};

struct AudioVariablesEditor : GameConfigBase::AudioVariablesEditorBase {
  SoundClip StickSound;
  SoundClip CriticalDamageSound;
  SoundClip TakeBallSound;
  SoundClip WhistleSound;
  SoundClip ScoreSound;
  SoundClip MissSound;
  static void reflect(engine::RecordBuilder<AudioVariablesEditor>& t);
};

struct CollectableVariablesEditor : GameConfigBase::CollectableVariablesEditorBase {
  static void reflect(engine::RecordBuilder<CollectableVariablesEditor>& t);
};

// Adds colours and shop visuals to the inherited fade times.
struct PopupVariablesEditor : GameConfigBase::PopupVariablesEditorBase {
  struct ColorData {
    // A single 0 fills all four components, alpha included, so an unset colour is fully
    // transparent.
    glm::vec4 Active{0};
    glm::vec4 Passive{0};
    static void reflect(engine::RecordBuilder<ColorData>& t);
  };
  struct ShopData {
    struct ShopButtonData {
      // Both sprites are empty until content supplies them.
      SpritePtr Active;
      SpritePtr Passive;
      static void reflect(engine::RecordBuilder<ShopButtonData>& t);
    };
    ShopButtonData ShopButton;
    ColorData BranchTextColor;
    static void reflect(engine::RecordBuilder<ShopData>& t);
  };
  ColorData SettingsIconColor;
  ShopData Shop;
  static void reflect(engine::RecordBuilder<PopupVariablesEditor>& t);
};

// Has no base record, unlike the other four groups, so its fields are described with plain member
// pointers.
struct GameplayVariablesEditor {
  struct ClimbingData {
    struct LimbData {
      glm::vec3 ArmJointAnchor{0, 0.006f, 0};
      float Spring = 4000;
      float Damper = 0.3f;
      bool AutoConfigureConnectedAnchor = false;
      static void reflect(engine::RecordBuilder<LimbData>& t);
    };
    uint32_t PlayerArm = 0;  // layer mask
    LimbData Limb;
    float Force = 20;
    float OffsetForce = 30;
    // Built in as 0 to 17; FloatRange keeps the bounds as given and does not reorder them.
    FloatRange OffsetRange{0, 17};
    static void reflect(engine::RecordBuilder<ClimbingData>& t);
  };
  struct InputHandData {
    float DragMultiplier = 2.5f;
    float HandForce = 500;
    float HandMovingRadius = 3;
    static void reflect(engine::RecordBuilder<InputHandData>& t);
  };
  struct GrabbingData {
    struct ColorBallData {
      glm::vec4 PlayerColor{0};
      glm::vec4 EnemyColor{0};
      static void reflect(engine::RecordBuilder<ColorBallData>& t);
    };
    float CheckingRadius = 0;
    ColorBallData ColorData;
    float Spring = 100000;
    float Damper = 100;
    // The built-in maximum, 0.002, lies above the minimum, 0.001; nothing in this record enforces
    // that order when content changes them.
    float MaxDistance = 0.002f;
    float MinDistance = 0.001f;
    float Tolerance = 0.01f;
    bool AutoConfigureConnectedAnchor = false;
    glm::vec3 Anchor{0, 0.009f, 0};
    glm::vec3 ConnectedAnchor{0, 0.5f, 0};
    static void reflect(engine::RecordBuilder<GrabbingData>& t);
  };
  struct EnemyData {
    // Starts as 0 to 0, so without content a random pick from it can only give 0.
    DataRange<float> StickingTimeRange;
    static void reflect(engine::RecordBuilder<EnemyData>& t);
  };
  ClimbingData Climbing;
  InputHandData InputData;
  GrabbingData Grabbing;
  EnemyData Enemy;
  static void reflect(engine::RecordBuilder<GameplayVariablesEditor>& t);
};

// The type named in SingletonDataAsset<GameConfig>, so Instance() yields this class with all five
// groups, not just the base.
class GameConfig final : public GameConfigBase {
 public:
  static constexpr const char* kTypeName = "GameConfig";
  GameConfig() = default;

  InputVariablesEditor Input;
  AudioVariablesEditor Audio;
  CollectableVariablesEditor CollectableData;
  PopupVariablesEditor Popup;
  GameplayVariablesEditor GamePlay;

  static void reflect(engine::RecordBuilder<GameConfig>& t);
  // The values a freshly made asset holds; readers fall back to them when the asset is missing.
  static const GameConfig& defaults();
  // What every reader reads: the loaded asset, else the defaults.
  static const GameConfig& current();
};

// Field types without a run-time role.
class ScreenshotsEditor : public engine::Asset {};
struct GameViewEditorRes {};

}  // namespace game
