/*
 * Describes the configuration's records to the engine's reflection and picks the configuration
 * that readers see. GameConfig::reflect names the five top-level groups, whose own reflect
 * functions name the next level down; PlayerColor, for example, sits under GamePlay, Grabbing,
 * ColorData. Groups that extend a base record list the inherited fields next to their own. At run
 * time current() returns the loaded asset, or the shared defaults when there is none.
 */
#include "game/core/game_config.h"

#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "game/core/collectable_animation_data.h"

namespace game {

namespace {
// Member pointers of a base record, seen as members of the derived record being described.
template <typename Derived, typename M, typename Base>
M Derived::*inherited(M Base::*member) {
  // Writing &Derived::Field for an inherited field still yields a pointer to a member of Base,
  // which does not match a builder for Derived. The cast from base to derived member pointer is a
  // standard conversion and refers to the same field.
  return static_cast<M Derived::*>(member);
}
}  // namespace

void GameConfigBase::InputVariablesEditorBase::JoystickData::reflect(
    engine::RecordBuilder<JoystickData>& t) {
  t.field("IsShowVisuals", &JoystickData::IsShowVisuals)
      .field("IsStatic", &JoystickData::IsStatic)
      .field("IsResetDirection", &JoystickData::IsResetDirection)
      .field("Radius", &JoystickData::Radius)
      .field("HandleRadiusMultiplier", &JoystickData::HandleRadiusMultiplier);
}

// The base record has no reflect of its own, so a field added there must be listed here as well to
// be described.
void InputVariablesEditor::reflect(engine::RecordBuilder<InputVariablesEditor>& t) {
  using D = InputVariablesEditor;
  t.field("DragSensitivity", inherited<D>(&InputVariablesEditorBase::DragSensitivity))
      .field("IsUseJoystick", inherited<D>(&InputVariablesEditorBase::IsUseJoystick))
      .field("Joystick", inherited<D>(&InputVariablesEditorBase::Joystick))
      .field("CalculateMultiTouch", inherited<D>(&InputVariablesEditorBase::CalculateMultiTouch));
}

// The first two sounds come from the base record and need inherited; the other six are declared in
// this struct and use plain member pointers.
void AudioVariablesEditor::reflect(engine::RecordBuilder<AudioVariablesEditor>& t) {
  using D = AudioVariablesEditor;
  t.field("UiButtonDefaultSound", inherited<D>(&AudioVariablesEditorBase::UiButtonDefaultSound))
      .field("DefaultSoundtrack", inherited<D>(&AudioVariablesEditorBase::DefaultSoundtrack))
      .field("StickSound", &D::StickSound)
      .field("CriticalDamageSound", &D::CriticalDamageSound)
      .field("TakeBallSound", &D::TakeBallSound)
      .field("WhistleSound", &D::WhistleSound)
      .field("ScoreSound", &D::ScoreSound)
      .field("MissSound", &D::MissSound);
}

// The field is a shared pointer to another asset, not an embedded record; the header only
// forward-declares that type, and its definition comes from the include above.
void CollectableVariablesEditor::reflect(engine::RecordBuilder<CollectableVariablesEditor>& t) {
  t.field("CollectableAnimationData",
          inherited<CollectableVariablesEditor>(
              &CollectableVariablesEditorBase::CollectableAnimationData));
}

void PopupVariablesEditor::ColorData::reflect(engine::RecordBuilder<ColorData>& t) {
  t.field("Active", &ColorData::Active).field("Passive", &ColorData::Passive);
}

// Has the same field names as ColorData, but these are sprites, not colours.
void PopupVariablesEditor::ShopData::ShopButtonData::reflect(
    engine::RecordBuilder<ShopButtonData>& t) {
  t.field("Active", &ShopButtonData::Active).field("Passive", &ShopButtonData::Passive);
}

void PopupVariablesEditor::ShopData::reflect(engine::RecordBuilder<ShopData>& t) {
  t.field("ShopButton", &ShopData::ShopButton).field("BranchTextColor", &ShopData::BranchTextColor);
}

// The fade times are described with their m_ prefix, unlike the other fields here, so the names
// must be written that way.
void PopupVariablesEditor::reflect(engine::RecordBuilder<PopupVariablesEditor>& t) {
  using D = PopupVariablesEditor;
  t.field("m_FadeInTime", inherited<D>(&PopupVariablesEditorBase::m_FadeInTime))
      .field("m_FadeOutTime", inherited<D>(&PopupVariablesEditorBase::m_FadeOutTime))
      .field("SettingsIconColor", &D::SettingsIconColor)
      .field("Shop", &D::Shop);
}

void GameplayVariablesEditor::ClimbingData::LimbData::reflect(engine::RecordBuilder<LimbData>& t) {
  t.field("ArmJointAnchor", &LimbData::ArmJointAnchor)
      .field("Spring", &LimbData::Spring)
      .field("Damper", &LimbData::Damper)
      .field("AutoConfigureConnectedAnchor", &LimbData::AutoConfigureConnectedAnchor);
}

// OffsetRange is a FloatRange, which adds its own level with Min and Max.
void GameplayVariablesEditor::ClimbingData::reflect(engine::RecordBuilder<ClimbingData>& t) {
  t.field("PlayerArm", &ClimbingData::PlayerArm)
      .field("Limb", &ClimbingData::Limb)
      .field("Force", &ClimbingData::Force)
      .field("OffsetForce", &ClimbingData::OffsetForce)
      .field("OffsetRange", &ClimbingData::OffsetRange);
}

void GameplayVariablesEditor::InputHandData::reflect(engine::RecordBuilder<InputHandData>& t) {
  t.field("DragMultiplier", &InputHandData::DragMultiplier)
      .field("HandForce", &InputHandData::HandForce)
      .field("HandMovingRadius", &InputHandData::HandMovingRadius);
}

void GameplayVariablesEditor::GrabbingData::ColorBallData::reflect(
    engine::RecordBuilder<ColorBallData>& t) {
  t.field("PlayerColor", &ColorBallData::PlayerColor)
      .field("EnemyColor", &ColorBallData::EnemyColor);
}

// The described name is ColorData while its type is ColorBallData; it is unrelated to the popup's
// ColorData type.
void GameplayVariablesEditor::GrabbingData::reflect(engine::RecordBuilder<GrabbingData>& t) {
  t.field("CheckingRadius", &GrabbingData::CheckingRadius)
      .field("ColorData", &GrabbingData::ColorData)
      .field("Spring", &GrabbingData::Spring)
      .field("Damper", &GrabbingData::Damper)
      .field("MaxDistance", &GrabbingData::MaxDistance)
      .field("MinDistance", &GrabbingData::MinDistance)
      .field("Tolerance", &GrabbingData::Tolerance)
      .field("AutoConfigureConnectedAnchor", &GrabbingData::AutoConfigureConnectedAnchor)
      .field("Anchor", &GrabbingData::Anchor)
      .field("ConnectedAnchor", &GrabbingData::ConnectedAnchor);
}

void GameplayVariablesEditor::EnemyData::reflect(engine::RecordBuilder<EnemyData>& t) {
  t.field("StickingTimeRange", &EnemyData::StickingTimeRange);
}

void GameplayVariablesEditor::reflect(engine::RecordBuilder<GameplayVariablesEditor>& t) {
  t.field("Climbing", &GameplayVariablesEditor::Climbing)
      .field("InputData", &GameplayVariablesEditor::InputData)
      .field("Grabbing", &GameplayVariablesEditor::Grabbing)
      .field("Enemy", &GameplayVariablesEditor::Enemy);
}

// These strings are the first level of names, and their spelling differs from the type names:
// GamePlay has a capital P, and the collectable group is CollectableData.
void GameConfig::reflect(engine::RecordBuilder<GameConfig>& t) {
  t.field("Input", &GameConfig::Input)
      .field("Audio", &GameConfig::Audio)
      .field("CollectableData", &GameConfig::CollectableData)
      .field("Popup", &GameConfig::Popup)
      .field("GamePlay", &GameConfig::GamePlay);
}

// Built on the first call and then shared, so the returned reference stays valid until static
// destruction. Its sounds, sprites and animation asset are empty pointers.
const GameConfig& GameConfig::defaults() {
  static const GameConfig d;
  return d;
}

// The choice is made anew on each call. With no asset loaded, current().Input.Joystick.Radius is
// 120; once one is loaded, a reference taken earlier still points at the defaults, so call this at
// the point of use.
const GameConfig& GameConfig::current() {
  if (const GameConfig* c = Instance()) return *c;
  return defaults();
}

}  // namespace game
