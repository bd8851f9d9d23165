#pragma once
// A screen-space overlay canvas: the root of a UI tree. Its rectangle is the screen (Display's
// size) divided by the scale factor (the CanvasScaler's on the same object when there is one),
// centred on the screen, and its Transform is placed so that world positions below it are
// screen pixels.
//
// Draw order: root canvases by sortingOrder (then scene order); inside a canvas, hierarchy order,
// parents before children and later siblings on top. A canvas below another canvas is part of
// the outer one's tree.
#include <glm/glm.hpp>
#include <memory>

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct EnginePart;

class Graphic;
class CanvasScaler;

// One graphic as the UI draws and raycasts it, with what its canvas groups say.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  RectTransform* rectTransform = nullptr;  // null: the graphic has none and covers nothing
  Rect rect;                               // in the rectangle's own space, as rect() gives it
  float groupAlpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
};

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas, Component)
 public:
  // The scaler's factor when an enabled CanvasScaler sits on the same object, else the
  // canvas's own (settable) factor.
  float scaleFactor() const;
  void setScaleFactor(float factor);
  int sortingOrder() const { return m_SortingOrder; }
  void setSortingOrder(int order) { m_SortingOrder = order; }

  // In canvas units, origin at the centre (the canvas's pivot).
  Rect rect() const;
  glm::vec2 size() const { return rect().size; }
  bool isRootCanvas() const;

  // Re-reads the screen size (Display) and scale factor and lays the tree out again when they
  // changed. Reading the canvas's rectangle does this too, so a new screen size shows at once.
  void refresh();
  // The scaler's settings changed.
  void markDirty() { m_Dirty = true; }

  static glm::vec2 screenSize();

  // Enabled root canvases in draw order.
  static std::vector<Canvas*> rootCanvases();
  // The same into `out` (cleared first), which keeps its capacity across frames.
  static void rootCanvases(std::vector<Canvas*>& out);
  // The same in a list the engine keeps (room for a few from the start), valid until the next
  // call: for lookups made in play.
  static const std::vector<Canvas*>& rootCanvasesNow();
  // Every active and enabled graphic of the enabled canvases, in draw order (bottom first).
  static std::vector<UiDrawItem> drawList();
  // The same into `out` (cleared first), which keeps its capacity across calls.
  static void drawList(std::vector<UiDrawItem>& out);
  // Refreshes every canvas and takes Transform moves into the layout.
  static void syncAll();
  // How many canvas trees syncAll has laid out so far (it skips trees where nothing moved).
  static uint64_t layoutPasses() { return layoutPasses_; }
  static std::unique_ptr<EnginePart> makeRegistry();  // the engine owns the enabled canvases

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RectTransform;
  void placeTransform();
  void collect(std::vector<UiDrawItem>& out) const;
  static void collectFrom(const GameObject& o, const Rect& parent, float alpha, bool blocks,
                          bool interactable, std::vector<UiDrawItem>& out);

  static inline uint64_t layoutPasses_ = 0;

  float m_ScaleFactor = 1.0f;
  int m_SortingOrder = 0;

  glm::vec2 m_AppliedSize{0.0f};
  float m_AppliedScale = 0.0f;
  bool m_Applied = false;
  bool m_Refreshing = false;
  bool m_Dirty = true;
  glm::vec2 m_LastScreen{0.0f};
};

}  // namespace engine
