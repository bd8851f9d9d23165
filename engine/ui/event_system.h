#pragma once
// Turns the frame's pointer presses and releases into UI notifications (a World subsystem that
// runs in preUpdate right after the input step).
//
// - A press goes to the topmost raycast target under the pointer: the graphics with
//   raycastTarget, active and enabled, whose canvas groups do not let the pointer through, tested
//   in reverse draw order. The target and then its ancestors are searched for the first object
//   with an active IPointerDownHandler; every such handler on that object gets onPointerDown.
// - Each move of a held pointer goes to the object that got the press (its IDragHandlers),
//   wherever the pointer is.
// - The release goes to the object that got the press (its IPointerUpHandlers), wherever the
//   pointer is by then.
// - A click goes to the first object with an IPointerClickHandler above the release's target when
//   that is the object that got the press (or, with no press handler, the click handler found at
//   the press). A cancelled touch releases without a click.
// Touches and the primary mouse button are pointers; while fingers are in play the mouse is
// ignored (touch screens also report fingers as a mouse).
#include <glm/glm.hpp>

#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Graphic;

class EventSystem final : public Subsystem, public EnginePart {
 public:
  static constexpr PartId kPart = PartId::UiEvents;
  static std::unique_ptr<EnginePart> makePart();

  // The one event system; registers itself and the input step with the World on first use.
  static EventSystem& instance();
  ~EventSystem() override;

  SubsystemSlot slot() const override { return SubsystemSlot::UiEvents; }
  void preUpdate() override;
  void lateFrame() override;
  void onReset() override;

  // Raycast targets under a screen point, topmost first.
  std::vector<Graphic*> raycastAll(glm::vec2 px) const;
  Graphic* raycast(glm::vec2 px) const;
  // The object that got the press of a pointer still held, or nullptr.
  GameObject* pressedObject(int pointerId) const;

  // Off: presses are not delivered (pointers already held are released without a click).
  void setEnabled(bool enabled);
  bool enabled() const { return m_Enabled; }

  // Delivers one pointer event now (the frame's events go through here).
  void process(const PointerEvent& event);

 private:
  EventSystem() = default;
  struct PointerState {
    Ref<GameObject> press;  // got the press (or is the click handler)
    glm::vec2 pressPosition{0.0f};
  };
  void release(int pointerId, glm::vec2 px, bool allowClick);
  void drag(int pointerId, glm::vec2 px);
  using Pointers = std::vector<std::pair<int, PointerState>>;
  Pointers::iterator findPointer(int pointerId);

  // Held pointers by id. A short list, not a map: a press must not take a node from the heap.
  Pointers m_Pointers;
  mutable std::vector<UiDrawItem> m_Items;  // scratch of raycast
  std::vector<PointerEvent> m_Events;       // the frame's events being delivered
  bool m_Enabled = true;
};

}  // namespace engine
