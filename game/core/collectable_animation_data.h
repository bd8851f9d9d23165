/*
 * Groups the numbers and eases of the coin animation into nested records under one asset. The
 * sending record holds the spawn delays, the radius and one record per stage; the wallet record
 * holds two sets of punch values, for the amount and the icon. Readers obtain the asset through
 * fromConfig and go down by const accessors, while the static reflect functions describe the same
 * fields to the engine.
 */
#pragma once
// The coin-flight tuning asset: the staged tweens of each flying coin and the wallet's punches.
// Records read-only from outside; the content holds the values in effect.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace game {

class CollectableAnimationData : public engine::Asset {
 public:
  static constexpr const char* kTypeName = "CollectableAnimationData";

  struct FirstStageData {
    float Time = 0.15f;
    float ScaleFactor = 0.8f;
    glm::vec2 Offset{0, 100};
    engine::Ease ScaleEase = engine::Ease::OutBack;
    engine::Ease MoveEase = engine::Ease::OutQuad;
    static void reflect(engine::RecordBuilder<FirstStageData>& t);
  };
  struct SecondStageData {
    float Time = 0.2f;
    float ScaleFactor = 1;
    engine::Ease ScaleEase = engine::Ease::InSine;  // the ease of the whole flight sequence
    static void reflect(engine::RecordBuilder<SecondStageData>& t);
  };
  struct RandomRangeDelay {
    float Min = 0;
    float Max = 0.5f;
    static void reflect(engine::RecordBuilder<RandomRangeDelay>& t);
  };
  // The type of the Ease member is written engine::Ease because the member takes over the plain
  // name Ease inside this struct.
  struct ThirdStageData {
    float Time = 0.5f;
    float ScaleFactor = 0.6f;
    engine::Ease Ease = engine::Ease::InSine;
    static void reflect(engine::RecordBuilder<ThirdStageData>& t);
  };
  struct FinalStageData {
    float PunchTime = 0.5f;
    float PunchScaleFactor = 0.25f;
    float ScaleTime = 0.25f;
    static void reflect(engine::RecordBuilder<FinalStageData>& t);
  };

  // Members with the m_ prefix have an accessor below; DelayBetween, DelayCurve and
  // RadiusThickness have none and are read directly.
  struct SendingData {
    float DelayBetween = 0;
    engine::AnimationCurve DelayCurve;
    float m_Radius = 0;
    float RadiusThickness = 0;
    FirstStageData m_FirstStage;
    SecondStageData m_SecondStage;
    RandomRangeDelay m_RandomRangeDalay;
    ThirdStageData m_ThirdStage;
    FinalStageData m_FinalStage;

    float Radius() const { return m_Radius; }
    const FirstStageData& FirstStage() const { return m_FirstStage; }
    const SecondStageData& SecondStage() const { return m_SecondStage; }
    // Returns the whole Min/Max record; it does not draw a random delay. With the built-in values
    // that is 0 and 0.5.
    const RandomRangeDelay& RandomRange() const { return m_RandomRangeDalay; }
    const ThirdStageData& ThirdStage() const { return m_ThirdStage; }
    const FinalStageData& FinalStage() const { return m_FinalStage; }
    static void reflect(engine::RecordBuilder<SendingData>& t);
  };

  // The built-in punch values are zero in scale, time and vibration, unlike the flight stages,
  // which start with usable numbers.
  struct WalletData {
    struct AnimationData {
      glm::vec3 Scale{0};
      float Time = 0;
      int Vibration = 0;
      static void reflect(engine::RecordBuilder<AnimationData>& t);
    };
    AnimationData AmountAnimation;
    AnimationData IconAnimation;
    static void reflect(engine::RecordBuilder<WalletData>& t);
  };

  const SendingData& SendingAnimationData() const { return m_SendingAnimationData; }
  const WalletData& WalletAnimationData() const { return m_WalletAnimationData; }

  static void reflect(engine::RecordBuilder<CollectableAnimationData>& t);

  // The asset the configuration points at, looked up afresh; none when the configuration or its
  // CollectableData.CollectableAnimationData is missing.
  static const CollectableAnimationData* fromConfig();

  // Public so that the engine can fill them; game code receives the asset as const from fromConfig
  // and so cannot write to them.
  SendingData m_SendingAnimationData;
  WalletData m_WalletAnimationData;
};

}  // namespace game
