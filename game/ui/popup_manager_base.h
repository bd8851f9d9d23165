#pragma once
// The popup registry: every popup below it, opened and closed by exact class.
#include <vector>

#include "engine/core/event.h"
#include "game/core/singleton.h"
#include "game/ui/popup_base.h"

namespace game {

class PopupManager;

class PopupManagerBase : public Singleton<PopupManager> {
 public:
  void Open(const engine::TypeInfo& popupClass);
  void Close(const engine::TypeInfo& popupClass);
  template <typename P>
  void Open() {
    Open(P::staticType());
  }
  template <typename P>
  void Close() {
    Close(P::staticType());
  }

  // The registered popup of exactly that class; none (with an error log) when there is none.
  PopupBase* getPopup(const engine::TypeInfo& popupClass) const;
  const std::vector<engine::Ref<PopupBase>>& popups() const { return m_Popups; }

  void resolveReferences() override { setRefs(); }

 protected:
  PopupManagerBase() = default;
  void onDisable() override;
  virtual void setRefs();
  void onEnable() override;

  std::vector<engine::Ref<PopupBase>> m_Popups;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void hideAll();
};

}  // namespace game
