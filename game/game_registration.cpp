// The game's component types, by folder: their names and fields, and the one list of them in
// registerTypes, with the data asset types.
#include "game/game_registration.h"

#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/ball/competition_score_handler.h"
#include "game/ball/grabbing_hand.h"
#include "game/ball/grabbing_handler.h"
#include "game/ball/hud_manager.h"
#include "game/ball/level_main_goal.h"
#include "game/ball/score_display.h"
#include "game/ball/score_handler_base.h"
#include "game/ball/training_score_handler.h"
#include "game/ball/tutorial_ball.h"
#include "game/core/collectable_animation_data.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/core/managers.h"
#include "game/economy/base_item.h"
#include "game/economy/branch.h"
#include "game/economy/collectable_manager.h"
#include "game/economy/collectable_manager_base.h"
#include "game/economy/collectable_sender.h"
#include "game/economy/collectable_visual_part.h"
#include "game/economy/collectable_wallet.h"
#include "game/economy/storage_manager.h"
#include "game/enemy/chasing_ball_state.h"
#include "game/enemy/desired_position_changer.h"
#include "game/enemy/dunking_state.h"
#include "game/enemy/enemy_level_helper.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/enemy/idle_state.h"
#include "game/enemy/preparing_for_throw_state.h"
#include "game/enemy/state_base.h"
#include "game/enemy/state_handler.h"
#include "game/enemy/throwing_state.h"
#include "game/input/input_handler.h"
#include "game/input/input_manager.h"
#include "game/input/joystick_ui.h"
#include "game/input/main_canvas.h"
#include "game/input/safe_area.h"
#include "game/input/tablet_scaler.h"
#include "game/obstacles/obstacle.h"
#include "game/obstacles/obstacle_simple_rotator.h"
#include "game/obstacles/small_moving_grinder.h"
#include "game/obstacles/swing_axe.h"
#include "game/player/body_part.h"
#include "game/player/main_body_part.h"
#include "game/player/player_input_handler.h"
#include "game/player/player_main_body_part.h"
#include "game/player/player_stickable_part.h"
#include "game/player/stickable.h"
#include "game/player/stickable_handler.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_framing.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/creative_hand.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/level_look.h"
#include "game/presentation/look_paint.h"
#include "game/presentation/player_display.h"
#include "game/presentation/pointer.h"
#include "game/presentation/start_pan.h"
#include "game/sound/sound_manager.h"
#include "game/tutorial/basket_pointer.h"
#include "game/tutorial/hint_line.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_handler.h"
#include "game/tutorial/tutorial_helper.h"
#include "game/ui/basket_marker.h"
#include "game/ui/button_settings.h"
#include "game/ui/game_transition.h"
#include "game/ui/level_failed_timer.h"
#include "game/ui/music_item.h"
#include "game/ui/pill_fitter.h"
#include "game/ui/pointer_handler.h"
#include "game/ui/popup_base.h"
#include "game/ui/popup_level_failed.h"
#include "game/ui/popup_level_failed_base.h"
#include "game/ui/popup_level_failed_with_continue.h"
#include "game/ui/popup_level_start.h"
#include "game/ui/popup_level_win.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_settings.h"
#include "game/ui/restart_level_button.h"
#include "game/ui/result_message.h"
#include "game/ui/settings_item.h"
#include "game/ui/sound_item.h"
#include "game/ui/vibration_item.h"
#include "game/utils/json_saver.h"
#include "game/utils/pool_manager.h"
#include "game/utils/poolable.h"
#include "game/utils/shortcut_manager.h"

namespace game {

// ball/
ENGINE_TYPE(Ball, "Ball") {
  // Each pair ties a registered name to a member, and the compiler checks just the member.
  // Renaming the member therefore leaves the string untouched, and changing the string makes it a
  // different field to whatever looks it up by name. Rigidbody drops the prefix of m_Rigidbody,
  // while BodyPart registers its own m_Rigidbody in full; the other five names here copy the
  // member exactly.
  t.field("m_IsKinematicOnStart", &Ball::m_IsKinematicOnStart)
      .field("m_MeshRenderer", &Ball::m_MeshRenderer)
      .field("m_PoofVFX", &Ball::m_PoofVFX)
      .field("m_TakeVFX", &Ball::m_TakeVFX)
      .field("m_OwnerVFX", &Ball::m_OwnerVFX)
      .field("Rigidbody", &Ball::m_Rigidbody);
}
// m_PlayerType keeps its prefix here and in GrabbingHandler, but ScoreDisplay registers its
// m_PlayerType as PlayerType, so the string cannot be carried over from one type to another.
ENGINE_TYPE(Basket, "Basket") {
  t.field("m_PlayerType", &Basket::m_PlayerType)
      .field("m_DropVFX", &Basket::m_DropVFX)
      .field("m_Net", &Basket::m_Net);
}
// m_NeedAmountDisplay is registered again by TrainingScoreHandler with a pointer into that class.
// A field name identifies a field only together with its type, so such repeats do not clash.
ENGINE_TYPE(CompetitionScoreHandler, "CompetitionScoreHandler") {
  t.field("m_PlayerIndex", &CompetitionScoreHandler::m_PlayerIndex)
      .field("m_EnemyIndex", &CompetitionScoreHandler::m_EnemyIndex)
      .field("m_NeedAmountDisplay", &CompetitionScoreHandler::m_NeedAmountDisplay);
}
// GrabbingHandler registers an m_BlockTime too. They are two members of two classes, and nothing
// in the registration links their values.
ENGINE_TYPE(GrabbingHand, "GrabbingHand") {
  t.field("m_BlockTime", &GrabbingHand::m_BlockTime)
      .field("m_BallColor", &GrabbingHand::m_BallColor);
}
// These m_GrabbingHands are not the ones the opponent's states use: ThrowingState looks for the
// ball in the list of the same name that StateBase registers.
ENGINE_TYPE(GrabbingHandler, "GrabbingHandler") {
  t.field("m_BlockTime", &GrabbingHandler::m_BlockTime)
      .field("m_PlayerType", &GrabbingHandler::m_PlayerType)
      .field("m_GrabbingHands", &GrabbingHandler::m_GrabbingHands);
}
// CompetitionScoreHandler is a field name here and a type name in the entry above. The field's
// member is m_CompetitionScoreHandler, so a search for the type's name also finds this string,
// which a rename of the type need not touch.
ENGINE_TYPE(HudManager, "HudManager") {
  t.field("m_ScoreHandleres", &HudManager::m_ScoreHandleres)
      .field("CompetitionScoreHandler", &HudManager::m_CompetitionScoreHandler);
}
// The prefix differs between related entries: m_GameType is registered in full here, but as
// GameType in ScoreHandlerBase. NeededScoreAmount is the short form of m_NeededScoreAmount.
ENGINE_TYPE(LevelMainGoal, "LevelMainGoal") {
  t.field("m_GameType", &LevelMainGoal::m_GameType)
      .field("NeededScoreAmount", &LevelMainGoal::m_NeededScoreAmount);
}
ENGINE_TYPE(ScoreDisplay, "ScoreDisplay") {
  t.field("PlayerType", &ScoreDisplay::m_PlayerType).field("m_Display", &ScoreDisplay::m_Display);
}
ENGINE_TYPE(ScoreHandlerBase, "ScoreHandlerBase") {
  t.field("GameType", &ScoreHandlerBase::m_GameType)
      .field("m_ScoreDisplays", &ScoreHandlerBase::m_ScoreDisplays);
}
ENGINE_TYPE(TrainingScoreHandler, "TrainingScoreHandler") {
  t.field("m_NeedAmountDisplay", &TrainingScoreHandler::m_NeedAmountDisplay);
}
// An empty body still counts: the type is defined under its name and listed in registerTypes like
// the others, but it offers no field of its own. A member that has to be registered later gets its
// entry between these braces.
ENGINE_TYPE(TutorialBall, "TutorialBall") {}
// core/
ENGINE_TYPE(GameManager, "GameManager") {}
// ThrowingState gets its helper from the level and checks both for null. Without a helper it has
// no target, so it cannot report an arrival and never asks for the dunk.
ENGINE_TYPE(Level, "Level") {
  t.field("m_Player", &Level::m_Player)
      .field("m_Ball", &Level::m_Ball)
      .field("m_EnemyHelper", &Level::m_EnemyHelper)
      .field("m_MainGoal", &Level::m_MainGoal);
}
ENGINE_TYPE(LevelManager, "LevelManager") {
  t.field("m_Levels", &LevelManager::m_Levels).field("m_LastLevel", &LevelManager::m_LastLevel);
}
// DummyReferences has no prefix in the class either, so here the string and the member agree.
// LogScreenData in InputManager is the same case, unlike the names that merely leave out the m_.
ENGINE_TYPE(Managers, "Managers") { t.field("DummyReferences", &Managers::DummyReferences); }
// economy/
ENGINE_TYPE(BaseItem, "BaseItem") {
  t.field("m_Button", &BaseItem::m_Button)
      .field("m_Icon", &BaseItem::m_Icon)
      .field("m_TextDisplay", &BaseItem::m_TextDisplay)
      .field("m_Background", &BaseItem::m_Background);
}
// PurchasableType is the one shortened name; the four other entries repeat their members.
ENGINE_TYPE(Branch, "Branch") {
  t.field("PurchasableType", &Branch::m_PurchasableType)
      .field("m_Items", &Branch::m_Items)
      .field("m_Button", &Branch::m_Button)
      .field("m_Focus", &Branch::m_Focus)
      .field("m_TextDisplay", &Branch::m_TextDisplay);
}
ENGINE_TYPE(CollectableManager, "CollectableManager") {}
// The wallet list is registered here and not in the CollectableManager entry, which adds no field.
ENGINE_TYPE(CollectableManagerBase, "CollectableManagerBase") {
  t.field("m_CollectableWallets", &CollectableManagerBase::m_CollectableWallets);
}
ENGINE_TYPE(CollectableSender, "CollectableSender") {
  t.field("m_CollectableVisualPartTemplate", &CollectableSender::m_CollectableVisualPartTemplate)
      .field("m_Amount", &CollectableSender::m_Amount)
      .field("m_Size", &CollectableSender::m_Size)
      .field("m_CollectableVisualParts", &CollectableSender::m_CollectableVisualParts)
      .field("m_Wallet", &CollectableSender::m_Wallet);
}
ENGINE_TYPE(CollectableVisualPart, "CollectableVisualPart") {
  t.field("m_UiRect", &CollectableVisualPart::m_UiRect)
      .field("m_Parent", &CollectableVisualPart::m_Parent);
}
// CollectableType is registered without the prefix, while the six entries after it keep theirs.
ENGINE_TYPE(CollectableWallet, "CollectableWallet") {
  t.field("CollectableType", &CollectableWallet::m_CollectableType)
      .field("m_HidingData", &CollectableWallet::m_HidingData)
      .field("m_AmountDisplay", &CollectableWallet::m_AmountDisplay)
      .field("m_AmountRect", &CollectableWallet::m_AmountRect)
      .field("m_TargetTransform", &CollectableWallet::m_TargetTransform)
      .field("m_CollectableSender", &CollectableWallet::m_CollectableSender)
      .field("m_Visual", &CollectableWallet::m_Visual);
}
// Registered as Saver although the member is m_Saver.
ENGINE_TYPE(StorageManager, "StorageManager") { t.field("Saver", &StorageManager::m_Saver); }
// enemy/
ENGINE_TYPE(ChasingBallState, "ChasingBallState") {
  t.field("m_FollowRandomPointChance", &ChasingBallState::m_FollowRandomPointChance);
}
ENGINE_TYPE(DesiredPositionChanger, "DesiredPositionChanger") {}
ENGINE_TYPE(DunkingState, "DunkingState") {}
// ThrowPoint appears in two roles: as the registered string for m_ThrowPoint and as the accessor
// that ThrowingState::m_Target calls. Renaming the accessor does not require a change to the
// string. When the accessor returns null the state has no target, and a state with no target skips
// the frame.
ENGINE_TYPE(EnemyLevelHelper, "EnemyLevelHelper") {
  t.field("m_DefenceStickables", &EnemyLevelHelper::m_DefenceStickables)
      .field("HandsPoint", &EnemyLevelHelper::m_HandsPoint)
      .field("ThrowPoint", &EnemyLevelHelper::m_ThrowPoint)
      .field("DunkPoint", &EnemyLevelHelper::m_DunkPoint);
}
// Both strings leave out the m_, and DesiredPositionChanger is also the name of a type registered
// above. The body that ThrowingState gets from MainBodyPart() has no entry, so it is not among the
// fields that can be set by name here.
ENGINE_TYPE(EnemyMovingHandler, "EnemyMovingHandler") {
  t.field("ChanceToFastAttack", &EnemyMovingHandler::m_ChanceToFastAttack)
      .field("DesiredPositionChanger", &EnemyMovingHandler::m_DesiredPositionChanger);
}
ENGINE_TYPE(IdleState, "IdleState") {}
ENGINE_TYPE(PreparingForThrowState, "PreparingForThrowState") {}
// StateBase is abstract, because m_Target is pure virtual, so this entry can describe fields but
// no object is ever just a StateBase. The multiplier stays at 1 unless something sets it. The
// stick timer, the detour and the stall counters have no entry: they are working values of a
// running climb. Both members are protected, and StateHandler's below are private; the access to
// them comes from ENGINE_COMPONENT in the class, so a type without that macro could not be
// described this way.
ENGINE_TYPE(StateBase, "StateBase") {
  t.field("m_TimeRestrictionMultiplier", &StateBase::m_TimeRestrictionMultiplier)
      .field("m_GrabbingHands", &StateBase::m_GrabbingHands);
}
// Values set through these two fields do not outlast resolveReferences: it calls setRefs, which
// looks the moving handler up again and clears and refills m_States from the children. To change
// which state starts first, change the order in which the children are found, not this list. The
// current state and the subscription flag are not registered.
ENGINE_TYPE(StateHandler, "StateHandler") {
  t.field("m_EnemyMovingHandler", &StateHandler::m_EnemyMovingHandler)
      .field("m_States", &StateHandler::m_States);
}
// No entry is needed, since ThrowingState declares no data: the hands and the moving handler it
// reads are StateBase members. StateHandler tells states apart by the address of their TypeInfo,
// so the string plays no part in choosing the next state.
ENGINE_TYPE(ThrowingState, "ThrowingState") {}
// input/
ENGINE_TYPE(InputHandler, "InputHandler") {}
ENGINE_TYPE(InputManager, "InputManager") {
  t.field("LogScreenData", &InputManager::LogScreenData);
}
ENGINE_TYPE(JoystickUI, "JoystickUI") {
  t.field("m_JoystickOutline", &JoystickUI::m_JoystickOutline)
      .field("m_JoystickHandle", &JoystickUI::m_JoystickHandle)
      .field("m_CurrentMatchWidthOrHeight", &JoystickUI::m_CurrentMatchWidthOrHeight);
}
// Both names are short forms, Canvas for m_Canvas and Scaler for m_Scaler. TabletScaler below
// registers its m_CanvasScaler in full.
ENGINE_TYPE(MainCanvas, "MainCanvas") {
  t.field("Canvas", &MainCanvas::m_Canvas).field("Scaler", &MainCanvas::m_Scaler);
}
ENGINE_TYPE(SafeArea, "SafeArea") { t.field("m_UiRect", &SafeArea::m_UiRect); }
ENGINE_TYPE(TabletScaler, "TabletScaler") {
  t.field("m_CanvasScaler", &TabletScaler::m_CanvasScaler);
}
// obstacles/
ENGINE_TYPE(Obstacle, "Obstacle") {}
ENGINE_TYPE(ObstacleSimpleRotator, "ObstacleSimpleRotator") {
  t.field("m_RotationTime", &ObstacleSimpleRotator::m_RotationTime)
      .field("m_IsClockwise", &ObstacleSimpleRotator::m_IsClockwise);
}
// m_Target is a data member here, as in SwingAxe and Pointer. In StateBase the same name is a
// virtual function, so it has no value to register and is absent from that entry.
ENGINE_TYPE(SmallMovingGrinder, "SmallMovingGrinder") {
  t.field("m_MovingTime", &SmallMovingGrinder::m_MovingTime)
      .field("m_FirstPointDelay", &SmallMovingGrinder::m_FirstPointDelay)
      .field("m_SecondPointDelay", &SmallMovingGrinder::m_SecondPointDelay)
      .field("m_Target", &SmallMovingGrinder::m_Target);
}
ENGINE_TYPE(SwingAxe, "SwingAxe") {
  t.field("m_SwingTime", &SwingAxe::m_SwingTime)
      .field("m_StandingDelay", &SwingAxe::m_StandingDelay)
      .field("m_Target", &SwingAxe::m_Target);
}
// player/
ENGINE_TYPE(BodyPart, "BodyPart") {
  t.field("m_Rigidbody", &BodyPart::m_Rigidbody).field("m_HitVFX", &BodyPart::m_HitVFX);
}
// ThrowingState walks StickableParts() to find the part on the ball hand's game object. A hand
// missing from that list cannot be made active there, and the state then keeps the hand it had.
// Spine is registered without its prefix.
ENGINE_TYPE(MainBodyPart, "MainBodyPart") {
  t.field("m_StickableParts", &MainBodyPart::m_StickableParts)
      .field("m_BodyParts", &MainBodyPart::m_BodyParts)
      .field("Spine", &MainBodyPart::m_Spine);
}
ENGINE_TYPE(PlayerInputHandler, "PlayerInputHandler") {}
ENGINE_TYPE(PlayerMainBodyPart, "PlayerMainBodyPart") {}
ENGINE_TYPE(PlayerStickablePart, "PlayerStickablePart") {}
ENGINE_TYPE(Stickable, "Stickable") {}
ENGINE_TYPE(StickableHandler, "StickableHandler") {
  t.field("m_MainBodyPart", &StickableHandler::m_MainBodyPart);
}
ENGINE_TYPE(StickablePart, "StickablePart") {
  t.field("m_HandPoint", &StickablePart::m_HandPoint)
      .field("m_StickVFX", &StickablePart::m_StickVFX);
}
// presentation/
ENGINE_TYPE(CameraFraming, "CameraFraming") {
  t.field("m_TopBand", &CameraFraming::m_TopBand)
      .field("m_Margin", &CameraFraming::m_Margin)
      .field("m_LowestPlayer", &CameraFraming::m_LowestPlayer)
      .field("m_HighestPlayer", &CameraFraming::m_HighestPlayer)
      .field("m_HiddenMargin", &CameraFraming::m_HiddenMargin)
      .field("m_SideMargin", &CameraFraming::m_SideMargin);
}
ENGINE_TYPE(CameraManager, "CameraManager") {
  t.field("m_MainCamera", &CameraManager::m_MainCamera)
      .field("m_PlayerCamera", &CameraManager::m_PlayerCamera);
}
ENGINE_TYPE(CreativeHand, "CreativeHand") {
  t.field("m_Canvas", &CreativeHand::m_Canvas)
      .field("m_Image", &CreativeHand::m_Image)
      .field("m_HideOnClick", &CreativeHand::m_HideOnClick);
}
ENGINE_TYPE(HapticManager, "HapticManager") {}
ENGINE_TYPE(LevelLook, "LevelLook") { t.field("m_Themes", &LevelLook::m_Themes); }
// slot and shade are the only names in these entries that start in lower case without the m_, so
// they cannot be derived from the members by dropping the prefix alone.
ENGINE_TYPE(LookPaint, "LookPaint") {
  t.field("slot", &LookPaint::m_Slot).field("shade", &LookPaint::m_Shade);
}
ENGINE_TYPE(PlayerDisplay, "PlayerDisplay") { t.field("m_Head", &PlayerDisplay::m_Head); }
ENGINE_TYPE(SoundManager, "SoundManager") {
  using R = engine::Ref<engine::AudioSource> SoundManager::*;
  // The casts settle the class part of the pointer type. For a member inherited from a base,
  // &SoundManager::m_MusicSource has the type of a pointer into that base, and the cast turns it
  // into a pointer into SoundManager. It cannot change the value type: if one of the three stopped
  // being a Ref to an AudioSource, its line would no longer compile.
  t.field("m_MusicSource", static_cast<R>(&SoundManager::m_MusicSource))
      .field("m_SoundSource", static_cast<R>(&SoundManager::m_SoundSource))
      .field("m_UiSoundSource", static_cast<R>(&SoundManager::m_UiSoundSource));
}
ENGINE_TYPE(StartPan, "StartPan") {}
// tutorial/
ENGINE_TYPE(BasketPointer, "BasketPointer") {}
ENGINE_TYPE(HintLine, "HintLine") {
  t.field("m_Label", &HintLine::m_Label).field("m_Backing", &HintLine::m_Backing);
}
ENGINE_TYPE(TutorialArrow, "TutorialArrow") { t.field("m_Arrow", &TutorialArrow::m_Arrow); }
ENGINE_TYPE(TutorialHandler, "TutorialHandler") {
  t.field("m_Hand", &TutorialHandler::m_Hand)
      .field("m_HintDisplay", &TutorialHandler::m_HintDisplay)
      .field("m_Block", &TutorialHandler::m_Block)
      .field("m_Pointer", &TutorialHandler::m_Pointer);
}
// All three points are registered without the m_ of their members.
ENGINE_TYPE(TutorialHelper, "TutorialHelper") {
  t.field("FirstMovingPoint", &TutorialHelper::m_FirstMovingPoint)
      .field("SecondMovingPoint", &TutorialHelper::m_SecondMovingPoint)
      .field("BasketPoint", &TutorialHelper::m_BasketPoint);
}
// ui/
ENGINE_TYPE(BasketMarker, "BasketMarker") { t.field("m_Pointer", &BasketMarker::m_Pointer); }
ENGINE_TYPE(ButtonSettings, "ButtonSettings") { t.field("m_Button", &ButtonSettings::m_Button); }
ENGINE_TYPE(GameTransition, "GameTransition") {
  t.field("m_Background", &GameTransition::m_Background);
}
ENGINE_TYPE(LevelFailedTimer, "LevelFailedTimer") {
  t.field("m_Seconds", &LevelFailedTimer::m_Seconds)
      .field("m_FadeBackground", &LevelFailedTimer::m_FadeBackground)
      .field("m_Display", &LevelFailedTimer::m_Display);
}
ENGINE_TYPE(MusicItem, "MusicItem") {}
ENGINE_TYPE(PillFitter, "PillFitter") {
  t.field("m_Label", &PillFitter::m_Label)
      .field("m_Padding", &PillFitter::m_Padding)
      .field("m_MinWidth", &PillFitter::m_MinWidth)
      .field("m_CentreClearance", &PillFitter::m_CentreClearance);
}
// Described among the ui types, but its header is in the presentation folder and registerTypes
// lists it there. SoundManager is split the same way: described under presentation and listed
// under sound. The name m_Pointer is also registered by TutorialHandler, BasketMarker and
// PointerHandler, each for a member of its own.
ENGINE_TYPE(Pointer, "Pointer") {
  t.field("m_Pointer", &Pointer::m_Pointer)
      .field("m_Image", &Pointer::m_Image)
      .field("m_Icon", &Pointer::m_Icon)
      .field("m_Target", &Pointer::m_Target)
      .field("m_GiveWayTo", &Pointer::m_GiveWayTo);
}
ENGINE_TYPE(PointerHandler, "PointerHandler") {
  t.field("m_Pointer", &PointerHandler::m_Pointer).field("m_CanShow", &PointerHandler::m_CanShow);
}
// m_CanvasGroup is registered here alone; none of the Popup_ entries below repeats it.
ENGINE_TYPE(PopupBase, "PopupBase") { t.field("m_CanvasGroup", &PopupBase::m_CanvasGroup); }
// The underscore is part of both the class name and the registered string, whereas PopupBase and
// PopupManager have none. m_ButtonRect has separate entries here, in Popup_LevelStart and in
// Popup_LevelWin, so a rename has to be made in each of the three.
ENGINE_TYPE(Popup_LevelFailed, "Popup_LevelFailed") {
  t.field("m_TapToRestart", &Popup_LevelFailed::m_TapToRestart)
      .field("m_ButtonRect", &Popup_LevelFailed::m_ButtonRect);
}
ENGINE_TYPE(Popup_LevelFailedBase, "Popup_LevelFailedBase") {}
ENGINE_TYPE(Popup_LevelFailedWithContinue, "Popup_LevelFailedWithContinue") {
  t.field("m_ButtonContinue", &Popup_LevelFailedWithContinue::m_ButtonContinue)
      .field("m_ButtonNoThanks", &Popup_LevelFailedWithContinue::m_ButtonNoThanks)
      .field("m_LevelFailedTimer", &Popup_LevelFailedWithContinue::m_LevelFailedTimer);
}
ENGINE_TYPE(Popup_LevelStart, "Popup_LevelStart") {
  t.field("m_ButtonRect", &Popup_LevelStart::m_ButtonRect)
      .field("m_TextDisplay", &Popup_LevelStart::m_TextDisplay)
      .field("m_LevelName", &Popup_LevelStart::m_LevelName);
}
ENGINE_TYPE(Popup_LevelWin, "Popup_LevelWin") {
  t.field("m_ButtonNextLevel", &Popup_LevelWin::m_ButtonNextLevel)
      .field("m_ButtonRect", &Popup_LevelWin::m_ButtonRect);
}
ENGINE_TYPE(PopupManager, "PopupManager") {
  // The same kind of cast as in SoundManager, here for a list. It makes the pointer one into
  // PopupManager even if m_Popups is declared in a base class. The element type has to be
  // Ref<PopupBase> already, because a cast between member pointers cannot convert one vector type
  // into another.
  t.field("m_Popups", static_cast<std::vector<engine::Ref<PopupBase>> PopupManager::*>(
                          &PopupManager::m_Popups));
}
ENGINE_TYPE(Popup_Settings, "Popup_Settings") {
  t.field("m_Popup", &Popup_Settings::m_Popup)
      .field("m_ButtonBlock", &Popup_Settings::m_ButtonBlock);
}
ENGINE_TYPE(RestartLevelButton, "RestartLevelButton") {
  t.field("m_Button", &RestartLevelButton::m_Button);
}
ENGINE_TYPE(ResultMessage, "ResultMessage") {
  t.field("m_Winner", &ResultMessage::m_Winner).field("m_Text", &ResultMessage::m_Text);
}
ENGINE_TYPE(SettingsItem, "SettingsItem") {
  t.field("m_Icon", &SettingsItem::m_Icon)
      .field("m_Button", &SettingsItem::m_Button)
      .field("m_IconSpriteOff", &SettingsItem::m_IconSpriteOff);
}
ENGINE_TYPE(SoundItem, "SoundItem") {}
ENGINE_TYPE(VibrationItem, "VibrationItem") {}
// utils/
ENGINE_TYPE(JsonSaver, "JsonSaver") {}
ENGINE_TYPE(PoolManager, "PoolManager") {}
ENGINE_TYPE(Poolable, "Poolable") {}
ENGINE_TYPE(ShortcutManager, "ShortcutManager") {}

// Every type described above has its place in one of these lists. An ENGINE_TYPE entry alone does
// not add a type here, so a new component needs both its entry and a mention in the list of its
// folder.
void registerTypes() {
  // A local static is initialised once, so the lambda runs on the first call and later calls add
  // nothing. Calls from several threads at once wait for that first run to finish.
  static const bool kAdded = [] {
    // ball/
    engine::addTypes<Ball, Basket, CompetitionScoreHandler, GrabbingHand, GrabbingHandler,
                     HudManager, LevelMainGoal, ScoreDisplay, ScoreHandlerBase,
                     TrainingScoreHandler, TutorialBall>();
    // core/
    engine::addTypes<GameManager, Level, LevelManager, Managers>();
    // economy/
    engine::addTypes<BaseItem, Branch, CollectableManager, CollectableManagerBase,
                     CollectableSender, CollectableVisualPart, CollectableWallet, StorageManager>();
    // enemy/
    engine::addTypes<ChasingBallState, DesiredPositionChanger, DunkingState, EnemyLevelHelper,
                     EnemyMovingHandler, IdleState, PreparingForThrowState, StateBase, StateHandler,
                     ThrowingState>();
    // input/
    engine::addTypes<InputHandler, InputManager, JoystickUI, MainCanvas, SafeArea, TabletScaler>();
    // obstacles/
    engine::addTypes<Obstacle, ObstacleSimpleRotator, SmallMovingGrinder, SwingAxe>();
    // player/
    engine::addTypes<BodyPart, MainBodyPart, PlayerInputHandler, PlayerMainBodyPart,
                     PlayerStickablePart, Stickable, StickableHandler, StickablePart>();
    // presentation/
    engine::addTypes<CameraFraming, CameraManager, CreativeHand, HapticManager, LevelLook,
                     LookPaint, PlayerDisplay, Pointer, StartPan>();
    // sound/
    engine::addTypes<SoundManager>();
    // tutorial/
    engine::addTypes<BasketPointer, HintLine, TutorialArrow, TutorialHandler, TutorialHelper>();
    // ui/
    engine::addTypes<BasketMarker, ButtonSettings, GameTransition, LevelFailedTimer, MusicItem,
                     PillFitter, PointerHandler, PopupBase, Popup_LevelFailed,
                     Popup_LevelFailedBase, Popup_LevelFailedWithContinue, Popup_LevelStart,
                     Popup_LevelWin, PopupManager, Popup_Settings, RestartLevelButton,
                     ResultMessage, SettingsItem, SoundItem, VibrationItem>();
    // utils/
    engine::addTypes<JsonSaver, PoolManager, Poolable, ShortcutManager>();
    // data assets
    engine::addAssetType<GameConfig>("GameConfig");
    // Data assets are given their name in the call itself and have no ENGINE_TYPE entry among the
    // components above.
    engine::addAssetType<CollectableAnimationData>("CollectableAnimationData");
    // The value only gives kAdded something to hold. Should a call above throw, the static stays
    // uninitialised and the next registerTypes call starts again from the first list.
    return true;
  }();
  (void)kAdded;
}

}  // namespace game
