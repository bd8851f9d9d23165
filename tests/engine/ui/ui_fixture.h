#pragma once
// A live canvas on a known screen, and helpers to hang rectangles under it.
#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace uitest {

using namespace engine;

class UiTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Display::setScreenSize(1000, 500);
    m_CanvasObject = GameObject::create("Canvas");
    m_Canvas = m_CanvasObject->addComponent<Canvas>();
  }

  struct Layout {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, pos{0.0f}, size{100.0f};
  };
  static RectTransform* rect(const std::string& name, Transform& parent, const Layout& l) {
    GameObject* o = GameObject::create(name, &parent);
    auto* r = o->addComponent<RectTransform>();
    r->setAnchorMin(l.anchorMin);
    r->setAnchorMax(l.anchorMax);
    r->setPivot(l.pivot);
    r->setSizeDelta(l.size);
    r->setAnchoredPosition(l.pos);
    return r;
  }
  // An image covering [min, max] in pixels of a scale-1 canvas, anchored at its bottom-left.
  Image* image(const std::string& name, glm::vec2 min, glm::vec2 max, Transform* parent = nullptr) {
    Transform& p = parent ? *parent : m_CanvasObject->transform();
    Layout l;
    l.anchorMin = l.anchorMax = l.pivot = glm::vec2(0.0f);
    // Under another image the anchors are its bottom-left corner, so positions stay absolute.
    glm::vec2 origin(0.0f);
    if (parent) origin = parent->gameObject()->getComponent<RectTransform>()->worldCorners()[0];
    l.pos = min - origin;
    l.size = max - min;
    return rect(name, p, l)->gameObject()->addComponent<Image>();
  }

  GameObject* m_CanvasObject = nullptr;
  Canvas* m_Canvas = nullptr;
};

}  // namespace uitest
