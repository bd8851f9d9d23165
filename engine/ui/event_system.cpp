#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

template <typename H>
bool hasHandler(const GameObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The target, or the first of its ancestors, with an active handler of the kind.
template <typename H>
GameObject* handlerObject(GameObject* target) {
  for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
    if (hasHandler<H>(*t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls every active handler of the kind on the object; handlers may change the scene.
template <typename H, typename F>
void execute(GameObject* o, F&& f) {
  if (!o) return;
  // The handlers are listed first (a handler may change the object's components); a handful
  // fit on the stack, so a press or a release costs no heap.
  constexpr size_t kOnStack = 8;
  Ref<Component> few[kOnStack];
  std::vector<Ref<Component>> many;
  size_t n = 0;
  for (const auto& c : o->components()) {
    if (!dynamic_cast<H*>(c.get())) continue;
    if (n < kOnStack)
      few[n] = Ref<Component>(c.get());
    else
      many.emplace_back(c.get());
    ++n;
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = (i < kOnStack ? few[i] : many[i - kOnStack]).get();
    if (c && c->isActiveAndEnabled()) f(*dynamic_cast<H*>(c));
  }
}

// A graphic covers its laid-out rectangle.
bool hits(const UiDrawItem& it, glm::vec2 px) {
  return it.rectTransform && it.rectTransform->containsScreenPoint(px, it.rect);
}

}  // namespace

EventSystem& EventSystem::instance() { return enginePart<EventSystem>(); }

std::unique_ptr<EnginePart> EventSystem::makePart() {
  auto* system = new EventSystem();
  // Paired with the removal in the destructor, so the World does not keep a pointer to a deleted
  // system.
  World::instance().addSubsystem(system);
  return std::unique_ptr<EnginePart>(system);
}

std::vector<Graphic*> EventSystem::raycastAll(glm::vec2 px) const {
  Canvas::syncAll();
  std::vector<UiDrawItem> items = Canvas::drawList();
  std::vector<Graphic*> out;
  // The topmost item is drawn last, so the walk runs backwards; the test before the decrement also
  // copes with an empty list.
  for (size_t i = items.size(); i-- > 0;) {
    const UiDrawItem& it = items[i];
    if (!it.blocksRaycasts || !it.graphic->raycastTarget()) continue;
    if (hits(it, px)) out.push_back(it.graphic);
  }
  return out;
}

Graphic* EventSystem::raycast(glm::vec2 px) const {
  Canvas::syncAll();
  std::vector<UiDrawItem>& items = m_Items;
  Canvas::drawList(items);
  for (size_t i = items.size(); i-- > 0;) {
    const UiDrawItem& it = items[i];
    if (it.blocksRaycasts && it.graphic->raycastTarget() && hits(it, px)) return it.graphic;
  }
  return nullptr;
}

EventSystem::~EventSystem() { World::instance().removeSubsystem(this); }

EventSystem::Pointers::iterator EventSystem::findPointer(int pointerId) {
  return std::find_if(m_Pointers.begin(), m_Pointers.end(),
                      [&](const auto& p) { return p.first == pointerId; });
}

GameObject* EventSystem::pressedObject(int pointerId) const {
  for (const auto& [id, s] : m_Pointers)
    if (id == pointerId) return s.press.get();
  return nullptr;
}

void EventSystem::setEnabled(bool enabled) {
  if (m_Enabled && !enabled) {
    std::vector<int> held;
    for (auto& [id, s] : m_Pointers) held.push_back(id);
    for (int id : held) release(id, glm::vec2(0.0f), false);
  }
  m_Enabled = enabled;
}

void EventSystem::release(int pointerId, glm::vec2 px, bool allowClick) {
  auto it = findPointer(pointerId);
  if (it == m_Pointers.end()) return;
  PointerState state = it->second;
  m_Pointers.erase(it);
  PointerEventData data;
  data.pointerId = pointerId;
  data.position = px;
  data.pressPosition = state.pressPosition;
  data.pointerPress = state.press;
  Graphic* under = allowClick ? raycast(px) : nullptr;
  if (under) data.pointerCurrentRaycast = under->gameObject();
  GameObject* pressed = state.press.get();
  execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(data); });
  if (!allowClick || !pressed || !under) return;
  // The release's target may have gone with the up handlers.
  GameObject* target = data.pointerCurrentRaycast.get();
  if (target && handlerObject<IPointerClickHandler>(target) == pressed && !pressed->isDestroyed())
    execute<IPointerClickHandler>(pressed,
                                  [&](IPointerClickHandler& h) { h.onPointerClick(data); });
}

void EventSystem::drag(int pointerId, glm::vec2 px) {
  auto it = findPointer(pointerId);
  if (it == m_Pointers.end()) return;
  PointerEventData data;
  data.pointerId = pointerId;
  data.position = px;
  data.pressPosition = it->second.pressPosition;
  data.pointerPress = it->second.press;
  execute<IDragHandler>(it->second.press.get(), [&](IDragHandler& h) { h.onDrag(data); });
}

void EventSystem::process(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Move: drag(e.pointerId, e.position); return;
    case PointerEvent::Kind::Up: release(e.pointerId, e.position, true); return;
    case PointerEvent::Kind::Cancel: release(e.pointerId, e.position, false); return;
    case PointerEvent::Kind::Down: break;
  }
  // A press on a pointer still held (its release was lost): let go of the old one first.
  release(e.pointerId, e.position, false);
  if (!m_Enabled) return;
  Graphic* hit = raycast(e.position);
  if (!hit) return;
  PointerEventData data;
  data.pointerId = e.pointerId;
  data.position = e.position;
  data.pressPosition = e.position;
  data.pointerCurrentRaycast = hit->gameObject();
  GameObject* press = handlerObject<IPointerDownHandler>(hit->gameObject());
  if (!press) press = handlerObject<IPointerClickHandler>(hit->gameObject());
  if (!press) return;
  data.pointerPress = press;
  // By id, as a map would keep them (the release above left none for this id).
  if (m_Pointers.capacity() == 0) m_Pointers.reserve(8);
  auto at = std::find_if(m_Pointers.begin(), m_Pointers.end(),
                         [&](const auto& p) { return p.first > e.pointerId; });
  m_Pointers.insert(at, {e.pointerId, PointerState{press, e.position}});
  execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.onPointerDown(data); });
}

void EventSystem::preUpdate() {
  Canvas::syncAll();
  const bool touches = Input::touchActiveThisFrame();
  // A copy: handlers may feed input, which must not disturb this frame's list.
  std::vector<PointerEvent>& events = m_Events;
  events = Input::pointerEvents();
  for (const PointerEvent& e : events) {
    if (!e.isTouch() && (touches || e.pointerId != Input::mousePointerId(0))) continue;
    process(e);
  }
}

void EventSystem::lateFrame() { Canvas::syncAll(); }

void EventSystem::onReset() {
  m_Pointers.clear();
  m_Enabled = true;
}

}  // namespace engine
