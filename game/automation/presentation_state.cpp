/*
 * Builds the JSON values of the state line from whatever the scene holds at the moment of the
 * call. The functions share no state and need no order; each looks its objects up afresh and puts
 * null or an empty object where they are absent, so it can be called before a level or canvas
 * exists.
 */
#include "game/automation/presentation_state.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/economy/prefs_bool.h"
#include "game/economy/storage_manager_base.h"
#include "game/input/main_canvas.h"
#include "game/input/safe_area.h"
#include "game/player/main_body_part.h"
#include "game/tutorial/tutorial_handler.h"
#include "game/ui/pointer_handler.h"
#include "game/ui/popup_settings.h"

namespace game {

namespace {
// Three decimals keep float noise out of the text: 0.33333 becomes 0.333.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

// Services are looked at without lookups that would create a missing one.
nlohmann::ordered_json PresentationState::ui() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  MainCanvas* canvas = MainCanvas::IsInstanceNull() ? nullptr : MainCanvas::Instance();
  engine::CanvasScaler* scaler = canvas ? canvas->Scaler() : nullptr;
  // Both branches have to be spelled as JSON values, since a number and nullptr share no common
  // type.
  out["match"] = scaler ? nlohmann::ordered_json(rounded(scaler->matchWidthOrHeight()))
                        : nlohmann::ordered_json(nullptr);
  out["safe"] = nullptr;
  if (SafeArea* safe = engine::World::instance().findObjectOfType<SafeArea>())
    if (engine::RectTransform* rect = safe->gameObject()->getComponent<engine::RectTransform>()) {
      // The four numbers become a JSON array, because a braced list turns into an object only when
      // its entries are pairs that start with a string.
      const glm::vec2 lo = rect->anchorMin(), hi = rect->anchorMax();
      out["safe"] = {rounded(lo.x), rounded(lo.y), rounded(hi.x), rounded(hi.y)};
    }
  return out;
}

// The first handler that names a stage wins; without one the value is null.
nlohmann::ordered_json PresentationState::tutorial() {
  // Inactive once it has switched itself off for good.
  for (TutorialHandler* handler :
       engine::World::instance().findObjectsOfType<TutorialHandler>(true))
    if (const char* stage = handler->stageName()) return stage;
  return nullptr;
}

nlohmann::ordered_json PresentationState::settings() {
  bool open = false;
  // The popup is found inactive too: it is open exactly while its object is active.
  for (PopupBase* p : engine::World::instance().findObjectsOfType<PopupBase>(true))
    if (dynamic_cast<Popup_Settings*>(p) && p->gameObject()->activeInHierarchy()) open = true;
  using Extensions::PrefsBool;
  return {{"open", open},
          {"music", PrefsBool::GetBool(StorageManagerBase::kMusicKey, true)},
          {"sound", PrefsBool::GetBool(StorageManagerBase::kSoundKey, true)},
          {"vibration", PrefsBool::GetBool(StorageManagerBase::kVibrationKey, true)}};
}

nlohmann::ordered_json PresentationState::pointer() {
  PointerHandler* handler = engine::World::instance().findObjectOfType<PointerHandler>();
  Pointer* p = handler ? handler->getPointer() : nullptr;
  // Null stands for a missing handler as well as for a handler without a pointer.
  if (!p) return nullptr;
  const glm::vec2 pos = p->arrowPos();
  return {{"shown", p->isShown()},
          {"pos", {rounded(pos.x), rounded(pos.y)}},
          {"angle", rounded(p->angle())}};
}

// Inactive figures are left out, and without a level the object is empty, not null. Names are the
// keys, so of two figures with one name the later one would stand.
nlohmann::ordered_json PresentationState::fallen() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  if (!level) return out;
  for (MainBodyPart* figure : level->gameObject()->getComponentsInChildren<MainBodyPart>(false))
    out[figure->gameObject()->name()] = figure->isFallen();
  return out;
}

}  // namespace game
