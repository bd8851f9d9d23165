/*
 * Describes the coin-flight tuning records to the engine's reflection and finds the asset in
 * effect. Each reflect pairs field names with member pointers, and an outer record names its
 * nested records as fields, so the description runs from the asset down to single numbers.
 * fromConfig starts at the current configuration and follows its reference to the asset.
 */
#include "game/core/collectable_animation_data.h"

#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "engine/tween/ease_field.h"
#include "game/core/game_config.h"

namespace game {

using D = CollectableAnimationData;

void D::FirstStageData::reflect(engine::RecordBuilder<FirstStageData>& t) {
  t.field("Time", &FirstStageData::Time)
      .field("ScaleFactor", &FirstStageData::ScaleFactor)
      .field("Offset", &FirstStageData::Offset)
      .field("ScaleEase", &FirstStageData::ScaleEase)
      .field("MoveEase", &FirstStageData::MoveEase);
}

void D::SecondStageData::reflect(engine::RecordBuilder<SecondStageData>& t) {
  t.field("Time", &SecondStageData::Time)
      .field("ScaleFactor", &SecondStageData::ScaleFactor)
      .field("ScaleEase", &SecondStageData::ScaleEase);
}

void D::RandomRangeDelay::reflect(engine::RecordBuilder<RandomRangeDelay>& t) {
  t.field("Min", &RandomRangeDelay::Min).field("Max", &RandomRangeDelay::Max);
}

void D::ThirdStageData::reflect(engine::RecordBuilder<ThirdStageData>& t) {
  t.field("Time", &ThirdStageData::Time)
      .field("ScaleFactor", &ThirdStageData::ScaleFactor)
      .field("Ease", &ThirdStageData::Ease);
}

void D::FinalStageData::reflect(engine::RecordBuilder<FinalStageData>& t) {
  t.field("PunchTime", &FinalStageData::PunchTime)
      .field("PunchScaleFactor", &FinalStageData::PunchScaleFactor)
      .field("ScaleTime", &FinalStageData::ScaleTime);
}

// Name strings and member pointers are independent: renaming m_RandomRangeDalay in C++ alone
// leaves the described name unchanged, while editing the string changes it.
void D::SendingData::reflect(engine::RecordBuilder<SendingData>& t) {
  t.field("DelayBetween", &SendingData::DelayBetween)
      .field("DelayCurve", &SendingData::DelayCurve)
      .field("m_Radius", &SendingData::m_Radius)
      .field("RadiusThickness", &SendingData::RadiusThickness)
      .field("m_FirstStage", &SendingData::m_FirstStage)
      .field("m_SecondStage", &SendingData::m_SecondStage)
      .field("m_RandomRangeDalay", &SendingData::m_RandomRangeDalay)
      .field("m_ThirdStage", &SendingData::m_ThirdStage)
      .field("m_FinalStage", &SendingData::m_FinalStage);
}

// The parameter list is looked up in the scope of the nested class, so AnimationData needs no
// prefix here.
void D::WalletData::AnimationData::reflect(engine::RecordBuilder<AnimationData>& t) {
  t.field("Scale", &AnimationData::Scale)
      .field("Time", &AnimationData::Time)
      .field("Vibration", &AnimationData::Vibration);
}

void D::WalletData::reflect(engine::RecordBuilder<WalletData>& t) {
  t.field("AmountAnimation", &WalletData::AmountAnimation)
      .field("IconAnimation", &WalletData::IconAnimation);
}

void D::reflect(engine::RecordBuilder<CollectableAnimationData>& t) {
  t.field("m_SendingAnimationData", &D::m_SendingAnimationData)
      .field("m_WalletAnimationData", &D::m_WalletAnimationData);
}

// When no configuration is loaded, current() gives the defaults, whose pointer is empty, so get()
// returns nullptr and callers must test for it. The result is borrowed: the configuration's
// shared_ptr owns the asset, and a kept raw pointer does not extend its life.
const CollectableAnimationData* CollectableAnimationData::fromConfig() {
  return GameConfig::current().CollectableData.CollectableAnimationData.get();
}

}  // namespace game
