#pragma once
// A UI rectangle, added beside the object's Transform.
//
// Layout: the anchors are fractions of the parent's rectangle; the rectangle's size is
// parentSize * (anchorMax - anchorMin) + sizeDelta; anchoredPosition is the pivot's offset from
// the anchor reference point, the point lerp(anchorMin, anchorMax, pivot) of the parent's
// rectangle. The parent is the parent object's RectTransform, or its Canvas (the screen divided
// by the scale factor).
//
// The Transform carries the result: its local position is the pivot in the parent's pivot space
// (z untouched), so local rotation and scale turn and scale about the pivot, and world positions
// of UI objects are screen pixels. Setters keep the Transform (and the children's) current. A move
// made through the Transform itself (world position, re-parenting that keeps the world position)
// is taken into anchoredPosition the next time the rectangle is read or the UI catches up (every
// frame before the UI events and again before drawing).
#include <glm/glm.hpp>

#include <array>

#include "engine/core/component.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle: min corner and size.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform, Component)
 public:
  glm::vec2 anchorMin() const { return m_AnchorMin; }
  void setAnchorMin(glm::vec2 v);
  glm::vec2 anchorMax() const { return m_AnchorMax; }
  void setAnchorMax(glm::vec2 v);
  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 v);
  glm::vec2 sizeDelta() const { return m_SizeDelta; }
  void setSizeDelta(glm::vec2 v);
  // Changing the pivot keeps anchoredPosition, so the rectangle moves.
  glm::vec2 pivot() const { return m_Pivot; }
  void setPivot(glm::vec2 v);
  // Lower-left and upper-right corners relative to the anchors.
  glm::vec2 offsetMin() const;
  void setOffsetMin(glm::vec2 v);
  glm::vec2 offsetMax() const;
  void setOffsetMax(glm::vec2 v);

  // The rectangle in its own space (origin at the pivot), in canvas units.
  Rect rect() const;
  // Sets sizeDelta so that rect().size becomes `size` under the current anchors.
  void setSize(glm::vec2 size);
  // The parent's rectangle in the parent's own space.
  Rect parentRect() const;

  // Screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> worldCorners() const;
  glm::vec2 worldCenter() const;
  // The pivot's world (screen) position; z is the Transform's.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  // Whether a screen point falls inside the (possibly turned or scaled) rectangle. Without sync
  // the layout is taken as current (the event system lays everything out before it raycasts).
  bool containsScreenPoint(glm::vec2 px, bool sync = true) const;
  // The same test for a rectangle already known (a draw list item's).
  bool containsScreenPoint(glm::vec2 px, const Rect& laidOut) const;

  // The outermost canvas above (or on) this object, or nullptr.
  Canvas* rootCanvas() const;

  // Brings this rectangle and its ancestors' Transforms up to date.
  void syncChain() const;
  // The same for every rectangle in a subtree (inactive objects included).
  static void syncTree(GameObject& root);
  // Takes moves made through the Transforms of a subtree into their anchored positions.
  static void absorbTree(GameObject& root);

 protected:
  void awake() override;
  void onEnable() override;

 private:
  friend class Canvas;
  Rect rectIn(const Rect& parent) const;
  glm::vec2 referenceIn(const Rect& parent) const;
  // Takes a move made through the Transform into anchoredPosition.
  void absorb();
  void absorbIn(const Rect& parent);
  // Writes the layout into the Transform.
  void apply();
  void applyIn(const Rect& parent);
  static void layout(GameObject& o, const Rect& parent, bool write);
  // For setters that change what the children are laid out against.
  void beginTreeChange();
  void endTreeChange();
  Canvas* drivingCanvas() const;  // a root canvas on this very object drives its rectangle

  glm::vec2 m_AnchorMin{0.5f};
  glm::vec2 m_AnchorMax{0.5f};
  glm::vec2 m_AnchoredPosition{0.0f};
  glm::vec2 m_SizeDelta{100.0f};
  glm::vec2 m_Pivot{0.5f};

  glm::vec3 m_SyncedLocal{0.0f};  // the Transform's local position as last written or read
  bool m_Synced = false;
};

}  // namespace engine
