#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_REGISTER(RectTransform, "RectTransform") {
  t.field("m_AnchorMin", &RectTransform::m_AnchorMin)
      .field("m_AnchorMax", &RectTransform::m_AnchorMax)
      .field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
      .field("m_SizeDelta", &RectTransform::m_SizeDelta)
      .field("m_Pivot", &RectTransform::m_Pivot);
}

namespace {

template <typename F>
void forEachRect(GameObject& root, F&& f) {
  root.visit(true, [&](const GameObject& o) {
    if (auto* r = o.getComponent<RectTransform>()) f(*r);
    return true;
  });
}

}  // namespace

Canvas* RectTransform::drivingCanvas() const {
  Canvas* c = gameObject()->getComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
  return found;
}

Rect RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  if (!p) return {};
  GameObject* po = p->gameObject();
  if (auto* r = po->getComponent<RectTransform>()) return r->rect();
  if (auto* c = po->getComponent<Canvas>()) return c->rect();
  return {};
}

Rect RectTransform::rect() const {
  if (Canvas* c = drivingCanvas()) return c->rect();
  const Rect parent = parentRect();
  Rect r;
  r.size = parent.size * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
  r.min = -m_Pivot * r.size;
  return r;
}

glm::vec2 RectTransform::anchorReference() const {
  const Rect parent = parentRect();
  return parent.min + parent.size * glm::mix(m_AnchorMin, m_AnchorMax, m_Pivot);
}

void RectTransform::absorb() {
  if (!synced_ || drivingCanvas()) return;
  // The reference first: reading it may bring the canvas up to date, which lays this rectangle
  // out again (taking in a pending move against the old layout).
  const glm::vec2 reference = anchorReference();
  const glm::vec3 local = transform().localPosition();
  if (local == syncedLocal_) return;
  m_AnchoredPosition = glm::vec2(local) - reference;
  syncedLocal_ = local;
}

void RectTransform::apply() {
  if (Canvas* c = drivingCanvas()) {
    c->placeTransform();
    syncedLocal_ = transform().localPosition();
    synced_ = true;
    return;
  }
  const glm::vec2 reference = anchorReference();
  const glm::vec3 current = transform().localPosition();
  const glm::vec3 want(reference + m_AnchoredPosition, current.z);
  if (want != current) transform().setLocalPosition(want);
  syncedLocal_ = want;
  synced_ = true;
}

void RectTransform::syncChain() const {
  std::vector<RectTransform*> chain;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* r = t->gameObject()->getComponent<RectTransform>()) chain.push_back(r);
  if (Canvas* c = rootCanvas()) c->refresh();
  for (size_t i = chain.size(); i-- > 0;) {
    chain[i]->absorb();
    chain[i]->apply();
  }
}

void RectTransform::syncTree(GameObject& root) {
  forEachRect(root, [](RectTransform& r) {
    r.absorb();
    r.apply();
  });
}

void RectTransform::absorbTree(GameObject& root) {
  forEachRect(root, [](RectTransform& r) { r.absorb(); });
}

void RectTransform::beginTreeChange() {
  // Moves made through the Transforms below are taken in against the old layout first.
  syncChain();
  absorbTree(*gameObject());
}

void RectTransform::endTreeChange() { syncTree(*gameObject()); }

void RectTransform::awake() { syncChain(); }
void RectTransform::onEnable() { syncChain(); }

glm::vec2 RectTransform::anchoredPosition() const {
  const_cast<RectTransform*>(this)->absorb();
  return m_AnchoredPosition;
}

void RectTransform::setAnchoredPosition(glm::vec2 v) {
  syncChain();
  m_AnchoredPosition = v;
  apply();
}

void RectTransform::setAnchorMin(glm::vec2 v) {
  beginTreeChange();
  m_AnchorMin = v;
  endTreeChange();
}

void RectTransform::setAnchorMax(glm::vec2 v) {
  beginTreeChange();
  m_AnchorMax = v;
  endTreeChange();
}

void RectTransform::setSizeDelta(glm::vec2 v) {
  beginTreeChange();
  m_SizeDelta = v;
  endTreeChange();
}

void RectTransform::setPivot(glm::vec2 v) {
  beginTreeChange();
  m_Pivot = v;
  endTreeChange();
}

void RectTransform::setSize(glm::vec2 size) {
  beginTreeChange();
  m_SizeDelta = size - parentRect().size * (m_AnchorMax - m_AnchorMin);
  endTreeChange();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - m_SizeDelta * m_Pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + m_SizeDelta * (glm::vec2(1.0f) - m_Pivot); }

void RectTransform::setOffsetMin(glm::vec2 v) {
  beginTreeChange();
  // The lower-left corner moves; the upper-right one stays.
  const glm::vec2 shift = v - (m_AnchoredPosition - m_SizeDelta * m_Pivot);
  m_SizeDelta -= shift;
  m_AnchoredPosition += shift * (glm::vec2(1.0f) - m_Pivot);
  endTreeChange();
}

void RectTransform::setOffsetMax(glm::vec2 v) {
  beginTreeChange();
  const glm::vec2 shift = v - (m_AnchoredPosition + m_SizeDelta * (glm::vec2(1.0f) - m_Pivot));
  m_SizeDelta += shift;
  m_AnchoredPosition += shift * m_Pivot;
  endTreeChange();
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
  syncChain();
  const Rect r = rect();
  const glm::mat4& m = transform().localToWorld();
  auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  const glm::vec2 a = r.min, b = r.max();
  return {at(a.x, a.y), at(a.x, b.y), at(b.x, b.y), at(b.x, a.y)};
}

glm::vec2 RectTransform::worldCenter() const {
  syncChain();
  const glm::vec2 c = rect().center();
  return glm::vec2(transform().localToWorld() * glm::vec4(c, 0.0f, 1.0f));
}

glm::vec3 RectTransform::position() const {
  syncChain();
  return transform().position();
}

void RectTransform::setPosition(const glm::vec3& p) {
  syncChain();
  transform().setPosition(p);
  absorb();
}

bool RectTransform::containsScreenPoint(glm::vec2 px) const {
  syncChain();
  const glm::mat4& m = transform().localToWorld();
  // Only the x-y part matters on screen; a rectangle squashed to nothing is never hit.
  const glm::mat2 xy{glm::vec2(m[0]), glm::vec2(m[1])};
  const float det = glm::determinant(xy);
  if (std::abs(det) < 1e-12f) return false;
  const glm::vec2 local = glm::inverse(xy) * (px - glm::vec2(m[3]));
  return rect().contains(local);
}

}  // namespace engine
