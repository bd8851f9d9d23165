/*
 * Turns anchors, size, pivot and anchored position into a Transform's local position, and takes
 * moves made on that Transform back into the anchored position. Absorbing has to come before
 * applying: absorb compares the Transform with m_SyncedLocal, the position last seen, and apply
 * then overwrites both. syncChain runs the pair from the outermost ancestor down to one rectangle,
 * while layout walks a subtree and hands each level's rectangle to its children. Setters that
 * alter a rectangle's extent put the write between beginTreeChange and endTreeChange.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_lookup.h"

namespace engine {

using ui_detail::find;

// A canvas that is not a root one gives null here, so its object is laid out from its anchors like
// an ordinary rectangle.
Canvas* RectTransform::drivingCanvas() const {
  Canvas* c = find<Canvas>(*gameObject());
  return c && c->isRootCanvas() ? c : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = find<Canvas>(*t->gameObject())) found = c;
  return found;
}

// With no parent, or a parent that has neither component, the result is an empty rectangle at the
// origin: the size is then sizeDelta alone and the anchors have no effect.
Rect RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  if (!p) return {};
  GameObject* po = p->gameObject();
  if (auto* r = find<RectTransform>(*po)) return r->rect();
  if (auto* c = find<Canvas>(*po)) return c->rect();
  return {};
}

Rect RectTransform::rectIn(const Rect& parent) const {
  Rect r;
  // For a 200 x 100 parent, anchors (0, 0) to (1, 1) and sizeDelta (-20, -10), the size is 180 x
  // 90; a pivot of (0.5, 0.5) then puts min at (-90, -45).
  r.size = parent.size * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
  r.min = -m_Pivot * r.size;
  return r;
}

Rect RectTransform::rect() const {
  if (Canvas* c = drivingCanvas()) return c->rect();
  return rectIn(parentRect());
}

glm::vec2 RectTransform::referenceIn(const Rect& parent) const {
  return parent.min + parent.size * glm::mix(m_AnchorMin, m_AnchorMax, m_Pivot);
}

void RectTransform::absorbIn(const Rect& parent) {
  const glm::vec3 local = transform().localPosition();
  // An unchanged Transform leaves anchoredPosition alone, so repeated syncs add no rounding drift.
  if (local == m_SyncedLocal) return;
  m_AnchoredPosition = glm::vec2(local) - referenceIn(parent);
  m_SyncedLocal = local;
}

void RectTransform::applyIn(const Rect& parent) {
  const glm::vec3 current = transform().localPosition();
  // Layout decides only x and y; z is carried over from the Transform.
  const glm::vec3 want(referenceIn(parent) + m_AnchoredPosition, current.z);
  if (want != current) transform().setLocalPositionFromLayout(want);
  transform().watchForLayout();
  m_SyncedLocal = want;
  m_Synced = true;
}

void RectTransform::absorb() {
  // Until the first apply the Transform does not yet reflect the layout, so its position must not
  // replace the anchored position that was set or loaded.
  if (!m_Synced || drivingCanvas()) return;
  // The parent's rectangle first: reading it may bring the canvas up to date, which lays this
  // rectangle out again (taking in a pending move against the old layout).
  const Rect parent = parentRect();
  absorbIn(parent);
}

void RectTransform::apply() {
  if (Canvas* c = drivingCanvas()) {
    c->placeTransform();
    transform().watchForLayout();
    // The canvas chose this position, so it is recorded as seen, and anchoredPosition keeps its
    // value.
    m_SyncedLocal = transform().localPosition();
    m_Synced = true;
    return;
  }
  const Rect parent = parentRect();
  applyIn(parent);
}

void RectTransform::layout(GameObject& o, const Rect& parent, bool write) {
  // Top-down, handing each level's rectangle to the next: no walk back up per element.
  Rect mine;
  if (auto* r = find<RectTransform>(o)) {
    o.transform().watchForLayout();
    if (Canvas* c = r->drivingCanvas()) {
      if (write) r->apply();
      mine = c->rect();
    } else {
      // A pending move is taken in before applyIn, which would otherwise overwrite it from the old
      // anchoredPosition.
      if (r->m_Synced) r->absorbIn(parent);
      if (write) r->applyIn(parent);
      mine = r->rectIn(parent);
    }
  } else if (auto* c = find<Canvas>(o)) {
    mine = c->rect();
  }
  for (Transform* child : o.transform().children()) layout(*child->gameObject(), mine, write);
}

void RectTransform::syncChain() const {
  // Every anchored move comes through here: a UI tree is shallow, so the chain sits on the
  // stack, with the heap only for an unusually deep one.
  constexpr size_t kOnStack = 32;
  RectTransform* onStack[kOnStack];
  std::vector<RectTransform*> deep;
  size_t n = 0;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    auto* r = find<RectTransform>(*t->gameObject());
    if (!r) continue;
    // On the 33rd rectangle the 32 already on the stack are copied over, so deep holds the whole
    // chain in order. With exactly 32, deep stays empty and the stack array is used.
    if (n == kOnStack) deep.assign(onStack, onStack + kOnStack);
    if (n >= kOnStack)
      deep.push_back(r);
    else
      onStack[n] = r;
    ++n;
  }
  RectTransform* const* chain = n > kOnStack ? deep.data() : onStack;
  if (Canvas* c = rootCanvas()) c->refresh();
  // The list was gathered from this object upwards, so counting down visits the outermost
  // rectangle first.
  for (size_t i = n; i-- > 0;) {
    chain[i]->absorb();
    chain[i]->apply();
  }
}

void RectTransform::syncTree(GameObject& root) {
  const auto* r = find<RectTransform>(root);
  layout(root, r ? r->parentRect() : Rect{}, true);
}

void RectTransform::absorbTree(GameObject& root) {
  const auto* r = find<RectTransform>(root);
  layout(root, r ? r->parentRect() : Rect{}, false);
}

// Has to run before the field is written. syncChain covers this rectangle and its ancestors,
// absorbTree the descendants, whose reference points shift once this rectangle changes.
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
  // Children need no new layout: rectIn does not use anchoredPosition, so the rectangle they are
  // measured against is the same.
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

// The pivot is the origin of the rectangle's own space, so children are affected too: at width
// 100, going from pivot 0.5 to 0 moves min.x from -50 to 0.
void RectTransform::setPivot(glm::vec2 v) {
  beginTreeChange();
  m_Pivot = v;
  endTreeChange();
}

void RectTransform::setSize(glm::vec2 size) {
  beginTreeChange();
  // Inverts the size formula in rectIn: with a parent 200 wide and anchors spanning all of it, a
  // width of 150 needs a sizeDelta of -50.
  m_SizeDelta = size - parentRect().size * (m_AnchorMax - m_AnchorMin);
  endTreeChange();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - m_SizeDelta * m_Pivot; }
glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + m_SizeDelta * (glm::vec2(1.0f) - m_Pivot);
}

void RectTransform::setOffsetMin(glm::vec2 v) {
  beginTreeChange();
  // The lower-left corner moves; the upper-right one stays.
  const glm::vec2 shift = v - (m_AnchoredPosition - m_SizeDelta * m_Pivot);
  // With size 100, pivot 0.5 and position 0, the corners are at -50 and 50. Setting the lower one
  // to -30 gives a shift of 20, size 80 and position 10, so the upper corner is still 50.
  m_SizeDelta -= shift;
  m_AnchoredPosition += shift * (glm::vec2(1.0f) - m_Pivot);
  endTreeChange();
}

void RectTransform::setOffsetMax(glm::vec2 v) {
  beginTreeChange();
  const glm::vec2 shift = v - (m_AnchoredPosition + m_SizeDelta * (glm::vec2(1.0f) - m_Pivot));
  // The mirror case keeps the lower corner: from the same start, 70 gives a shift of 20, size 120
  // and position 10, leaving the lower corner at -50.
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
  // Ancestors must be current before the world position is converted to a local one, and the sync
  // also sets m_Synced, without which absorb would return early.
  syncChain();
  transform().setPosition(p);
  absorb();
}

bool RectTransform::containsScreenPoint(glm::vec2 px, bool sync) const {
  if (sync) syncChain();
  return containsScreenPoint(px, rect());
}

bool RectTransform::containsScreenPoint(glm::vec2 px, const Rect& laidOut) const {
  const glm::mat4& m = transform().localToWorld();
  // Only the x-y part matters on screen; a rectangle squashed to nothing is never hit.
  const glm::mat2 xy{glm::vec2(m[0]), glm::vec2(m[1])};
  const float det = glm::determinant(xy);
  if (std::abs(det) < 1e-12f) return false;
  // Undoes translation, then rotation and scale: with scale 2 and the pivot at (400, 300), the
  // point (420, 310) becomes (10, 5) in the rectangle's space.
  const glm::vec2 local = glm::inverse(xy) * (px - glm::vec2(m[3]));
  return laidOut.contains(local);
}

}  // namespace engine
