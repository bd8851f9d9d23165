#pragma once
// A billboard over a figure's head: it keeps a fixed height above the head bone and always faces
// the viewer.
#include "engine/core/component.h"

namespace game {

class PlayerDisplay : public engine::Component {
  ENGINE_COMPONENT(PlayerDisplay, engine::Component)

 public:
  engine::Transform* head() const { return m_Head.get(); }
  float Offset() const { return m_Offset; }

  void resolveReferences() override;

 protected:
  void update() override;

 private:
  friend class PlayerDisplayProbe;
  void follow();

  engine::Ref<engine::Transform> m_Head;  // "head", under the display's parent
  const float m_Offset = 1.15f;
};

}  // namespace game
