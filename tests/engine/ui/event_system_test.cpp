/*
 * Sends mouse and touch input to Input::sink() and checks which UI objects react. A test builds
 * images and buttons on canvases, queues input, runs frame() so that it gets handled, and compares
 * the text log with the expected lines in order. Recorder components and the click handlers added
 * by button() write to that one log, and take() empties it between steps. Other checks ask the
 * EventSystem directly what lies under a point, or read the colour a graphic is drawn with.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Components are created without arguments, so the recorders find the running test's log through
// this pointer. It is null outside a test, and they then write nothing.
std::vector<std::string>* g_log = nullptr;

// Writes "down Name" / "up Name" for the notifications it gets.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
  ENGINE_COMPONENT(Recorder, Component)
 public:
  void onPointerDown(const PointerEventData& e) override { note("down", e); }
  void onPointerUp(const PointerEventData& e) override { note("up", e); }
  glm::vec2 lastPosition{-1.0f};
  int lastPointer = 0;

 private:
  void note(const char* what, const PointerEventData& e) {
    lastPosition = e.position;
    lastPointer = e.pointerId;
    if (g_log) g_log->push_back(std::string(what) + " " + gameObject()->name());
  }
};
ENGINE_TYPE(Recorder, "Recorder") {}

// Writes "drag Name X,Y" for each move of a pointer it got the press of.
class DragRecorder : public Component, public IPointerDownHandler, public IDragHandler {
  ENGINE_COMPONENT(DragRecorder, Component)
 public:
  // Empty, but needed so that this object takes the press: the drags that follow go to whichever
  // object was pressed.
  void onPointerDown(const PointerEventData&) override {}
  void onDrag(const PointerEventData& e) override {
    if (g_log)
      g_log->push_back("drag " + gameObject()->name() + " " +
                       std::to_string(static_cast<int>(e.position.x)) + "," +
                       std::to_string(static_cast<int>(e.position.y)) + " from " +
                       std::to_string(static_cast<int>(e.pressPosition.x)));
  }
};
ENGINE_TYPE(DragRecorder, "DragRecorder") {}

using V = std::vector<std::string>;

class Events : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_log = &m_Log;
  }
  void TearDown() override {
    // Cleared before the base class tears down, so that a late notification cannot write to the
    // log.
    g_log = nullptr;
    UiTest::TearDown();
  }
  // Hands over the entries and leaves the log empty, so the next check sees only what happened
  // after this call.
  V take() { return std::exchange(m_Log, {}); }
  // Press and release fall in separate frames here. TapsShorterThanAFrameAndTouchesClick covers
  // both in one frame.
  static void tap(glm::vec2 down, glm::vec2 up) {
    Input::sink().pointerDown(down, 0);
    frame();
    Input::sink().pointerUp(up, 0);
    frame();
  }
  Button* button(const std::string& name, glm::vec2 min, glm::vec2 max,
                 Transform* parent = nullptr) {
    Image* img = image(name, min, max, parent);
    auto* b = img->gameObject()->addComponent<Button>();
    // The name is captured by value, since the click comes long after the caller's string may be
    // gone.
    b->onClick.add([this, name] { m_Log.push_back("click " + name); });
    return b;
  }
  V m_Log;
};

TEST_F(Events, RaycastPicksTheTopmostTargetAcrossCanvases) {
  Image* back = image("Back", {0, 0}, {400, 400});
  Image* child = image("Child", {50, 50}, {150, 150}, &back->transform());
  Image* front =
      image("Front", {100, 100}, {300, 300});  // later sibling: drawn over Back and its child
  EventSystem& es = EventSystem::instance();
  // (120, 120) lies in all three images, (60, 60) misses Front, and (500, 450) is outside them
  // all. raycastAll lists the topmost first.
  EXPECT_EQ(es.raycast({120, 120}), front);
  EXPECT_EQ(es.raycast({60, 60}), child);
  EXPECT_EQ(es.raycastAll({120, 120}), (std::vector<Graphic*>{front, child, back}));
  EXPECT_EQ(es.raycast({500, 450}), nullptr);

  // Canvases stack by sorting order first, scene order second.
  GameObject* overlay = GameObject::create("Overlay");
  Canvas* second = overlay->addComponent<Canvas>();
  // -1 puts the new canvas below the first one. At 0 the two tie, and the canvas created later
  // wins.
  second->setSortingOrder(-1);
  Image* top = image("Top", {110, 110}, {130, 130}, nullptr);
  // With true the image keeps its place on screen, so it still covers (120, 120) after changing
  // canvas.
  top->transform().setParent(&overlay->transform(), true);
  EXPECT_EQ(es.raycast({120, 120}), front);
  second->setSortingOrder(0);
  EXPECT_EQ(es.raycast({120, 120}), top);

  // Not targets: raycastTarget off, disabled, inactive; text is a target like any graphic.
  top->setRaycastTarget(false);
  EXPECT_EQ(es.raycast({120, 120}), front);
  front->setEnabled(false);
  EXPECT_EQ(es.raycast({120, 120}), child);
  child->gameObject()->setActive(false);
  EXPECT_EQ(es.raycast({120, 120}), back);
  Text* label = back->gameObject()->addComponent<Text>();
  EXPECT_EQ(es.raycastAll({120, 120}),
            (std::vector<Graphic*>{label, back}));  // added later, drawn later
}

TEST_F(Events, DownBubblesToTheFirstHandlerAndUpGoesToWhereTheDownWent) {
  Image* panel = image("Panel", {0, 0}, {400, 400});
  panel->gameObject()->addComponent<Recorder>();
  Image* icon = image("Icon", {10, 10}, {50, 50}, &panel->transform());
  Image* other = image("Other", {500, 0}, {600, 100});
  other->gameObject()->addComponent<Recorder>();

  // The icon has no handler, so its parent Panel gets the press. Panel also gets the release,
  // although Other has a Recorder right under the pointer, and with the position of the release.
  tap({20, 20}, {550, 50});  // pressed on the icon, released over Other
  EXPECT_EQ(take(), (V{"down Panel", "up Panel"}));
  EXPECT_EQ(panel->gameObject()->getComponent<Recorder>()->lastPosition, glm::vec2(550, 50));

  icon->gameObject()->addComponent<Recorder>();
  // Now the icon handles the press itself, so the bubbling stops there and Panel hears nothing.
  tap({20, 20}, {20, 20});
  EXPECT_EQ(take(), (V{"down Icon", "up Icon"}));
  // Nothing under the pointer: nothing happens, and a later release finds nothing held.
  tap({900, 400}, {20, 20});
  EXPECT_TRUE(take().empty());
}

TEST_F(Events, MovesOfAHeldPointerGoToThePressedObjectWithTheirPositions) {
  Image* panel = image("Panel", {0, 0}, {400, 400});
  panel->gameObject()->addComponent<DragRecorder>();
  image("Other", {500, 0}, {600, 600});

  Input::sink().pointerMove({20, 20});  // not held: no drag
  frame();
  EXPECT_TRUE(take().empty());
  Input::sink().pointerDown({20, 20}, 0);
  // Input is handled in the order it was queued, so this move already counts as a drag, and the
  // one queued after the release below does not.
  Input::sink().pointerMove({30, 20});  // in the press's frame, after it
  frame();
  Input::sink().pointerMove({550, 50});  // off the panel: still its drag
  frame();
  Input::sink().pointerUp({550, 50}, 0);
  Input::sink().pointerMove({560, 50});  // released: no drag
  frame();
  // The part after "from" is the press position; it stays 20 however far the pointer travels.
  EXPECT_EQ(take(), (V{"drag Panel 30,20 from 20", "drag Panel 550,50 from 20"}));

  // A finger's moves are its own drags.
  Input::sink().touch(0, TouchPhase::Began, {100, 100});
  frame();
  Input::sink().touch(0, TouchPhase::Moved, {120, 140});
  frame();
  // Ending at the place of the last move adds no drag, so one line is expected.
  Input::sink().touch(0, TouchPhase::Ended, {120, 140});
  frame();
  EXPECT_EQ(take(), (V{"drag Panel 120,140 from 100"}));
}

TEST_F(Events, ClickNeedsPressAndReleaseOnAnInteractableButton) {
  struct Case {
    const char* what;
    // Runs once the scene is built and before the tap, to put the button or its group into the
    // state under test.
    std::function<void(Button&, CanvasGroup&)> setup;
    glm::vec2 up;
    bool clicked;
  };
  const std::vector<Case> cases = {
      {"down and up on it", [](Button&, CanvasGroup&) {}, {150, 150}, true},
      {"up on the button's child image", [](Button&, CanvasGroup&) {}, {110, 110}, true},
      {"up elsewhere", [](Button&, CanvasGroup&) {}, {350, 150}, false},
      {"up on another button", [](Button&, CanvasGroup&) {}, {450, 150}, false},
      {"not interactable",
       [](Button& b, CanvasGroup&) { b.setInteractable(false); },
       {150, 150},
       false},
      {"canvas group not interactable",
       [](Button&, CanvasGroup& g) { g.setInteractable(false); },
       {150, 150},
       false},
      {"canvas group disabled counts for nothing",
       [](Button&, CanvasGroup& g) {
         g.setInteractable(false);
         g.setEnabled(false);
       },
       {150, 150},
       true},
      {"button disabled", [](Button& b, CanvasGroup&) { b.setEnabled(false); }, {150, 150}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from an empty world so that nothing disabled earlier carries over. The
    // reset also removes the fixture's canvas, so both canvas members must point to a new one
    // before image() is used.
    World::instance().reset();
    m_CanvasObject = GameObject::create("Canvas");
    m_Canvas = m_CanvasObject->addComponent<Canvas>();
    Image* groupRoot = image("Popup", {0, 0}, {1000, 500});
    // The popup covers the whole area. Left as a target it would catch the release at (350, 150),
    // which is meant to hit nothing.
    groupRoot->setRaycastTarget(false);
    auto* group = groupRoot->gameObject()->addComponent<CanvasGroup>();
    Button* b = button("Ok", {100, 100}, {200, 200}, &groupRoot->transform());
    // Lies over a corner of Ok, so a release at (110, 110) hits the glyph and must still count for
    // the button that is its parent.
    image("Glyph", {105, 105}, {115, 115}, &b->transform());
    button("Other", {400, 100}, {500, 200}, &groupRoot->transform());
    c.setup(*b, *group);
    take();
    // The press is always at (150, 150) on Ok; just the setup and the place of the release differ
    // between cases.
    tap({150, 150}, c.up);
    EXPECT_EQ(take(), c.clicked ? V{"click Ok"} : V{});
  }
}

TEST_F(Events, GroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
  Image* below = image("Below", {0, 0}, {1000, 500});
  below->gameObject()->addComponent<Recorder>();
  // A later sibling of the same size, so without the group's setting Popup and its button would
  // take every tap meant for Below.
  Image* popup = image("Popup", {0, 0}, {1000, 500});
  auto* group = popup->gameObject()->addComponent<CanvasGroup>();
  button("Close", {100, 100}, {200, 200}, &popup->transform());
  // This applies to the children as well: the tap passes through Close too and lands on Below.
  group->setBlocksRaycasts(false);
  group->setAlpha(0.5f);
  tap({150, 150}, {150, 150});
  EXPECT_EQ(take(), (V{"down Below", "up Below"}));
  // The group's alpha reaches the child's drawn colour even while the group lets the pointer
  // through.
  EXPECT_FLOAT_EQ(
      popup->transform().find("Close")->gameObject()->getComponent<Image>()->drawColor().w, 0.5f);
  group->setBlocksRaycasts(true);
  tap({150, 150}, {150, 150});
  EXPECT_EQ(take(), (V{"click Close"}));
}

TEST_F(Events, TapsShorterThanAFrameAndTouchesClick) {
  Button* b = button("Ok", {100, 100}, {200, 200});
  // Both events arrive before one frame, so a system that looked only at the final pointer state
  // would miss the tap.
  Input::sink().pointerDown({150, 150}, 0);
  Input::sink().pointerUp({150, 150}, 0);
  frame();
  EXPECT_EQ(take(), (V{"click Ok"}));

  // A finger, with the mouse a touch screen synthesises from it: one click, by the finger.
  auto* rec = b->gameObject()->addComponent<Recorder>();
  Input::sink().touch(0, TouchPhase::Began, {150, 150});
  // Same place and same frame as the touch. Handled as a press of its own, it would add a second
  // "down Ok" to the log.
  Input::sink().pointerDown({150, 150}, 0);
  frame();
  EXPECT_EQ(rec->lastPointer, 0);
  // Moves 10 units but stays inside the button, so lifting the finger still clicks.
  Input::sink().touch(0, TouchPhase::Moved, {160, 160});
  frame();
  Input::sink().touch(0, TouchPhase::Ended, {160, 160});
  Input::sink().pointerUp({160, 160}, 0);
  frame();
  EXPECT_EQ(take(), (V{"down Ok", "up Ok", "click Ok"}));

  // A cancelled touch releases without a click; other mouse buttons do nothing.
  Input::sink().touch(0, TouchPhase::Began, {150, 150});
  frame();
  // The handler is told that the pointer went up, so nothing stays pressed, but no click follows.
  Input::sink().touch(0, TouchPhase::Cancelled, {150, 150});
  frame();
  Input::sink().pointerDown({150, 150}, 1);
  Input::sink().pointerUp({150, 150}, 1);
  frame();
  EXPECT_EQ(take(), (V{"down Ok", "up Ok"}));
}

TEST_F(Events, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
  Button* b = button("Ok", {100, 100}, {200, 200});
  Graphic* g = b->targetGraphic();
  ASSERT_NE(g, nullptr);
  Input::sink().pointerDown({150, 150}, 0);
  frame();
  EXPECT_TRUE(b->isPressed());
  // The image is white, so any tint shows as a component below 1, and letting go must bring back
  // exactly white.
  EXPECT_LT(g->drawColor().x, 1.0f);
  Input::sink().pointerUp({150, 150}, 0);
  frame();
  EXPECT_EQ(g->drawColor(), glm::vec4(1.0f));
  b->setInteractable(false);
  // Read without running a frame first: the disabled look must show as soon as the flag changes.
  EXPECT_LT(g->drawColor().w, 1.0f);
}

TEST_F(Events, HandlersThatDestroyTheirObjectAreSafe) {
  Button* b = button("Ok", {100, 100}, {200, 200});
  // Added after the logging handler from button(), so the click is logged first and the object is
  // then destroyed while its own event is still being handled.
  b->onClick.add([b] { destroy(b->gameObject()); });
  tap({150, 150}, {150, 150});
  EXPECT_EQ(take(), (V{"click Ok"}));
  // The button is gone by now, so the same tap finds no target and logs nothing.
  tap({150, 150}, {150, 150});
  EXPECT_TRUE(take().empty());
}

}  // namespace
