#include "engine/ui/canvas.h"
#include "engine/core/engine_part.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"

namespace engine {

using ui_detail::find;

namespace {

// Content may name UI types that no code mentions, and the engine is a static library: linking
// the canvas links every UI type's registration with it.
[[gnu::used]] const TypeInfo& (*const kUiTypes[])() = {
    &RectTransform::staticType, &CanvasScaler::staticType, &CanvasGroup::staticType,
    &Graphic::staticType,       &Image::staticType,        &Text::staticType,
    &Button::staticType,
};

struct Registry final : EnginePart {
  static constexpr PartId kPart = PartId::Canvases;
  std::vector<Canvas*> enabled;
  std::vector<Canvas*> syncList;    // syncAll's list, kept between calls
  std::vector<Canvas*> lookupList;  // rootCanvasesNow's
  bool syncing = false;
  Registry() {
    syncList.reserve(8);
    lookupList.reserve(8);
  }
};
Registry& registry() { return enginePart<Registry>(); }
std::vector<Canvas*>& enabledCanvases() { return registry().enabled; }

// Position of an object in the scene's hierarchy order, for sorting.
int depthOf(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

size_t rootIndex(const Transform* t) {
  const auto& roots = World::instance().roots();
  return static_cast<size_t>(std::find(roots.begin(), roots.end(), t->gameObject()) -
                             roots.begin());
}

// Hierarchy order (a parent before its children, siblings by index), found by walking up from
// both objects: nothing is allocated, which matters because the canvases are sorted every frame.
bool hierarchyBefore(const Transform* a, const Transform* b) {
  if (a == b) return false;
  int da = depthOf(a), db = depthOf(b);
  for (; da > db; --da) {
    a = a->parent();
    if (a == b) return false;  // b is an ancestor of a
  }
  for (; db > da; --db) {
    b = b->parent();
    if (b == a) return true;
  }
  while (a->parent() != b->parent()) {
    a = a->parent();
    b = b->parent();
  }
  if (!a->parent()) return rootIndex(a) < rootIndex(b);
  return a->siblingIndex() < b->siblingIndex();
}

}  // namespace

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (find<Canvas>(*t->gameObject())) return false;
  return true;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    const Transform* p = transform().parent();
    return p->gameObject()->getComponentInParent<Canvas>()->scaleFactor();
  }
  const_cast<Canvas*>(this)->refresh();
  return m_AppliedScale;
}

void Canvas::setScaleFactor(float factor) {
  m_ScaleFactor = factor;
  markDirty();
  refresh();
}

Rect Canvas::rect() const {
  if (!isRootCanvas()) {
    auto* r = find<RectTransform>(*gameObject());
    return r ? r->rect() : Rect{};
  }
  const_cast<Canvas*>(this)->refresh();
  return {-m_AppliedSize * 0.5f, m_AppliedSize};
}

void Canvas::refresh() {
  if (m_Refreshing) return;
  const glm::vec2 screen = glm::max(screenSize(), glm::vec2(1.0f));
  if (m_Applied && !m_Dirty && screen == m_LastScreen) return;
  if (!isRootCanvas()) return;
  m_Dirty = false;
  m_LastScreen = screen;
  float scale = m_ScaleFactor;
  if (auto* s = find<CanvasScaler>(*gameObject()); s && s->enabled())
    scale = s->scaleFactorFor(screen);
  // A zero or broken factor would make the canvas infinite.
  if (!(scale > 1e-4f)) scale = 1e-4f;
  const glm::vec2 size = screen / scale;
  if (m_Applied && size == m_AppliedSize && scale == m_AppliedScale) return;
  m_Refreshing = true;
  if (m_Applied) RectTransform::absorbTree(*gameObject());
  m_AppliedSize = size;
  m_AppliedScale = scale;
  m_Applied = true;
  placeTransform();
  RectTransform::syncTree(*gameObject());
  m_Refreshing = false;
}

void Canvas::placeTransform() {
  Transform& t = transform();
  const glm::vec2 screen = m_AppliedSize * m_AppliedScale;
  const glm::vec3 pos(screen * 0.5f, t.position().z);
  if (t.position() != pos) t.setPosition(pos);
  if (t.rotation() != glm::quat(1, 0, 0, 0)) t.setRotation(glm::quat(1, 0, 0, 0));
  glm::vec3 scale(m_AppliedScale);
  if (const Transform* p = t.parent()) {
    const glm::vec3 ps = p->lossyScale();
    for (int i = 0; i < 3; ++i)
      if (ps[i] != 0.0f) scale[i] /= ps[i];
  }
  if (t.localScale() != scale) t.setLocalScale(scale);
}

glm::vec2 Canvas::screenSize() {
  return {static_cast<float>(Display::width()), static_cast<float>(Display::height())};
}

void Canvas::onEnable() {
  auto& list = enabledCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  markDirty();
  refresh();
}

void Canvas::onDisable() { std::erase(enabledCanvases(), this); }

void Canvas::rootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : enabledCanvases())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return hierarchyBefore(&a->transform(), &b->transform());
  };
  // An insertion sort: stable, and unlike std::stable_sort it takes no buffer from the heap.
  // There are only a handful of root canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t k = i; k > 0 && before(out[k], out[k - 1]); --k) std::swap(out[k], out[k - 1]);
}

const std::vector<Canvas*>& Canvas::rootCanvasesNow() {
  std::vector<Canvas*>& list = registry().lookupList;
  rootCanvases(list);
  return list;
}

std::vector<Canvas*> Canvas::rootCanvases() {
  std::vector<Canvas*> out;
  rootCanvases(out);
  return out;
}

void Canvas::collectFrom(const GameObject& o, const Rect& parent, float alpha, bool blocks,
                         bool interactable, std::vector<UiDrawItem>& out) {
  if (!o.activeInHierarchy()) return;
  // Rectangles are handed down level by level, as the layout pass does.
  RectTransform* rt = find<RectTransform>(o);
  Rect mine;
  if (rt) {
    Canvas* driving = rt->drivingCanvas();
    mine = driving ? driving->rect() : rt->rectIn(parent);
  } else if (Canvas* c = find<Canvas>(o)) {
    mine = c->rect();
  }
  const TypeInfo& groupType = CanvasGroup::staticType();
  const TypeInfo& graphicType = Graphic::staticType();
  for (const auto& c : o.components()) {
    if (c->type().isA(groupType) && c->isActiveAndEnabled()) {
      const auto* g = static_cast<const CanvasGroup*>(c.get());
      alpha *= g->alpha();
      blocks = blocks && g->blocksRaycasts();
      interactable = interactable && g->interactable();
    }
  }
  for (const auto& c : o.components())
    if (c->type().isA(graphicType) && c->isActiveAndEnabled())
      out.push_back({static_cast<Graphic*>(c.get()), rt, mine, alpha, blocks, interactable});
  for (const Transform* child : o.transform().children())
    collectFrom(*child->gameObject(), mine, alpha, blocks, interactable, out);
}

void Canvas::collect(std::vector<UiDrawItem>& out) const {
  collectFrom(*gameObject(), Rect{}, 1.0f, true, true, out);
}

std::vector<UiDrawItem> Canvas::drawList() {
  std::vector<UiDrawItem> out;
  drawList(out);
  return out;
}

void Canvas::drawList(std::vector<UiDrawItem>& out) {
  static std::vector<Canvas*>
      roots;  // scratch; collecting calls nothing back, and the engine has one thread
  rootCanvases(roots);
  out.clear();
  for (Canvas* c : roots) c->collect(out);
}

std::unique_ptr<EnginePart> Canvas::makeRegistry() { return std::make_unique<Registry>(); }

void Canvas::syncAll() {
  // Runs twice a frame: the list lives on between calls. A layout that enables a canvas may
  // call back in here, and the nested call then takes a list of its own.
  Registry& r = registry();
  bool& busy = r.syncing;
  std::vector<Canvas*> nested;
  std::vector<Canvas*>& list = busy ? nested : r.syncList;
  const bool outer = !busy;
  busy = true;
  rootCanvases(list);
  for (Canvas* c : list) c->refresh();
  // Only the trees in which a rectangle's Transform was moved directly (or something was
  // re-parented) need the pass: the setters and a new screen size lay out what they change.
  for (Canvas* c : list) {
    if (!c->transform().root()->layoutPending()) continue;
    RectTransform::syncTree(*c->gameObject());
    ++layoutPasses_;
  }
  // After every tree: canvases may share a root. Writes made by the layout itself leave
  // nothing pending.
  for (Canvas* c : list) c->transform().root()->clearLayoutPending();
  if (outer) busy = false;
}

}  // namespace engine
