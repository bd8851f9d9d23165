/*
 * Queues fed input and turns it, once per frame, into a steady view of the pointer, buttons, keys
 * and touches. The sink's calls only append to a pending list; the step that State registers with
 * the World then clears the one-frame flags, replays the list in order and puts back touch events
 * that must wait. The static accessors read that one engine-owned State. Lists returned by
 * reference change at the next step or reset, so copy whatever must outlive the frame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/engine_part.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// What was fed, kept as is until the next frame's input step.
struct Fed {
  enum class Type { PointerDown, PointerMove, PointerUp, Touch, Key };
  Type type = Type::PointerMove;
  glm::vec2 px{0.0f};
  int code = 0;  // button, finger id or key code
  TouchPhase phase = TouchPhase::Began;
  bool down = false;
};

class Queue final : public InputSink {
 public:
  std::vector<Fed> pending;
  void pointerDown(glm::vec2 px, int button) override {
    // The braced lists fill Fed by member order, so reordering its fields changes what these calls
    // store.
    pending.push_back({Fed::Type::PointerDown, px, button});
  }
  void pointerMove(glm::vec2 px) override { pending.push_back({Fed::Type::PointerMove, px}); }
  void pointerUp(glm::vec2 px, int button) override {
    pending.push_back({Fed::Type::PointerUp, px, button});
  }
  void touch(int fingerId, TouchPhase phase, glm::vec2 px) override {
    pending.push_back({Fed::Type::Touch, px, fingerId, phase});
  }
  void key(Key key, bool down) override {
    Fed f;
    f.type = Fed::Type::Key;
    f.code = static_cast<int>(key);
    f.down = down;
    pending.push_back(f);
  }
};

struct InputStep final : Subsystem {
  SubsystemSlot slot() const override { return SubsystemSlot::Input; }
  void preUpdate() override { Input::advanceFrame(); }
  void onReset() override { Input::reset(); }
};

bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }

struct State final : EnginePart {
  static constexpr PartId kPart = PartId::Input;
  Queue queue;
  glm::vec2 mouse{0.0f};
  // What the mouse itself reports. It is kept apart from held because fingers also hold button 0:
  // lifting the last finger must not release a button the mouse still presses.
  bool rawMouse[Input::kMouseButtons] = {};
  bool held[Input::kMouseButtons] = {};
  bool down[Input::kMouseButtons] = {};
  bool up[Input::kMouseButtons] = {};
  std::unordered_set<int> keysHeld, keysDown, keysUp;
  std::vector<Touch> touches;
  std::vector<PointerEvent> events;
  // Any negative value is read as "no finger", so finger ids have to be zero or greater.
  int primary = -1;  // finger that drives the pointer position
  bool touchFed = false;
  InputStep step;

  // Room for a busy frame's input from the start, so play does not grow the lists.
  State() {
    queue.pending.reserve(32);
    touches.reserve(16);
    events.reserve(32);
    World::instance().addSubsystem(&step);
  }
  // The World was given a pointer to the step member, so it has to let go before that member is
  // destroyed.
  ~State() override { World::instance().removeSubsystem(&step); }

  // Held buttons and keys are dropped without raising their up flags. The step stays registered,
  // and the scratch lists need no clearing because advance empties them before use.
  void clear() {
    queue.pending.clear();
    mouse = glm::vec2(0.0f);
    for (int b = 0; b < Input::kMouseButtons; ++b) rawMouse[b] = held[b] = down[b] = up[b] = false;
    keysHeld.clear();
    keysDown.clear();
    keysUp.clear();
    touches.clear();
    events.clear();
    primary = -1;
    touchFed = false;
  }

  int fingersDown() const {
    int n = 0;
    for (const Touch& t : touches)
      if (!ended(t.phase)) ++n;
    return n;
  }

  // Compares the combined mouse and finger state with held and records only the edges. The flags
  // add up until advance clears them, so a press and a release in one replay leave down and up
  // both true and held false. A finger landing while the mouse holds button 0 gives no second
  // down.
  void updateButton(int b) {
    const bool now = rawMouse[b] || (b == 0 && fingersDown() > 0);
    if (now && !held[b]) down[b] = true;
    if (!now && held[b]) up[b] = true;
    held[b] = now;
  }

  Touch* findTouch(int id) {
    for (Touch& t : touches)
      if (t.fingerId == id) return &t;
    return nullptr;
  }

  // Returns false when the event has to wait for the next frame (one phase per finger and frame).
  bool applyTouch(int id, TouchPhase phase, glm::vec2 px) {
    Touch* t = findTouch(id);
    // Decided before the switch, which may change primary: a primary finger that ends must still
    // move the pointer to its last position.
    const bool drivesPointer = id == primary || (primary < 0 && phase == TouchPhase::Began);
    switch (phase) {
      case TouchPhase::Began:
        if (t) {
          // A finger that began this frame, or whose ended record is still listed, cannot begin
          // again until the next frame.
          if (t->phase == TouchPhase::Began || ended(t->phase)) return false;
          // A begin for a finger that is down: take it as a move.
          t->deltaPosition += px - t->position;
          t->position = px;
          t->phase = TouchPhase::Moved;
          events.push_back({PointerEvent::Kind::Move, id, px});
          break;
        }
        touches.push_back({id, TouchPhase::Began, px, glm::vec2(0.0f)});
        if (primary < 0) primary = id;
        events.push_back({PointerEvent::Kind::Down, id, px});
        break;
      case TouchPhase::Moved:
        if (!t || ended(t->phase)) return true;
        // A finger that began this frame stays Began with a zero delta, so the move cannot hide
        // its begin; only the position follows.
        if (t->phase != TouchPhase::Began) {
          t->deltaPosition += px - t->position;
          t->phase = TouchPhase::Moved;
        }
        t->position = px;
        events.push_back({PointerEvent::Kind::Move, id, px});
        break;
      case TouchPhase::Stationary: return true;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        if (!t || ended(t->phase)) return true;
        // An end right after a begin waits one frame, so that Began can be seen.
        if (t->phase == TouchPhase::Began) return false;
        t->deltaPosition += px - t->position;
        t->position = px;
        t->phase = phase;
        events.push_back(
            {phase == TouchPhase::Ended ? PointerEvent::Kind::Up : PointerEvent::Kind::Cancel, id,
             px});
        if (id == primary) {
          primary = -1;
          // Touches are appended as they begin and erased without reordering, so the first one not
          // ended is the oldest. The pointer stays where it is until that finger's next event.
          for (const Touch& o : touches)
            if (!ended(o.phase)) {
              primary = o.fingerId;
              break;
            }
        }
        break;
    }
    if (drivesPointer) mouse = px;
    // Runs after the phase change because the button depends on how many fingers are still down.
    updateButton(0);
    return true;
  }

  void advance() {
    for (int b = 0; b < Input::kMouseButtons; ++b) down[b] = up[b] = false;
    keysDown.clear();
    keysUp.clear();
    events.clear();
    touchFed = false;
    // Ended records go before the replay, so a waiting begin with the same finger id finds no old
    // record and starts a new touch.
    std::erase_if(touches, [](const Touch& t) { return ended(t.phase); });
    for (Touch& t : touches) {
      // This also turns last frame's Began into Stationary, which lets a carried end be applied
      // now.
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = glm::vec2(0.0f);
    }

    // The three lists trade places and keep their room: feeding input costs no heap.
    fed.clear();
    fed.swap(queue.pending);
    carried.clear();
    // waiting: fingers whose remaining events wait for the next frame
    waiting.clear();
    for (const Fed& f : fed) {
      const bool okButton = f.code >= 0 && f.code < Input::kMouseButtons;
      switch (f.type) {
        case Fed::Type::PointerDown:
          // The position counts even when the button is out of range; only the button change and
          // its event are skipped.
          mouse = f.px;
          if (!okButton) break;
          rawMouse[f.code] = true;
          updateButton(f.code);
          events.push_back({PointerEvent::Kind::Down, Input::mousePointerId(f.code), f.px});
          break;
        case Fed::Type::PointerMove:
          mouse = f.px;
          events.push_back({PointerEvent::Kind::Move, Input::mousePointerId(0), f.px});
          break;
        case Fed::Type::PointerUp:
          mouse = f.px;
          if (!okButton) break;
          rawMouse[f.code] = false;
          updateButton(f.code);
          events.push_back({PointerEvent::Kind::Up, Input::mousePointerId(f.code), f.px});
          break;
        case Fed::Type::Key:
          if (f.down) {
            // The insert succeeds only for a key not yet held, so a repeated press raises no
            // second down flag. Likewise, a release of a key that was not held is ignored.
            if (keysHeld.insert(f.code).second) keysDown.insert(f.code);
          } else if (keysHeld.erase(f.code)) {
            keysUp.insert(f.code);
          }
          break;
        case Fed::Type::Touch:
          touchFed = true;
          // Once one event of a finger waits, its later ones wait too, which keeps their order. If
          // finger 3 feeds Began, Ended, Began between two frames, the first frame applies Began,
          // the second applies Ended, and the third drops the old record and applies the last
          // Began.
          if (std::find(waiting.begin(), waiting.end(), f.code) != waiting.end() ||
              !applyTouch(f.code, f.phase, f.px)) {
            carried.push_back(f);
            waiting.push_back(f.code);
          }
          break;
      }
    }
    // What arrives from now on queues behind the carried events.
    carried.insert(carried.end(), queue.pending.begin(), queue.pending.end());
    queue.pending.swap(carried);
  }
  std::vector<Fed> fed, carried;  // scratch of advance
  std::vector<int> waiting;
};

State& state() { return enginePart<State>(); }

// Guards the fixed arrays: a button outside 0 to 2 reads as not pressed.
bool validButton(int b) { return b >= 0 && b < Input::kMouseButtons; }

}  // namespace

InputSink& Input::sink() { return state().queue; }

glm::vec2 Input::mousePosition() { return state().mouse; }
bool Input::getMouseButton(int b) { return validButton(b) && state().held[b]; }
bool Input::getMouseButtonDown(int b) { return validButton(b) && state().down[b]; }
bool Input::getMouseButtonUp(int b) { return validButton(b) && state().up[b]; }

bool Input::getKey(Key key) { return state().keysHeld.count(static_cast<int>(key)) > 0; }
bool Input::getKeyDown(Key key) { return state().keysDown.count(static_cast<int>(key)) > 0; }
bool Input::getKeyUp(Key key) { return state().keysUp.count(static_cast<int>(key)) > 0; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
Touch Input::getTouch(int index) {
  const auto& t = state().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return state().touches; }

const std::vector<PointerEvent>& Input::pointerEvents() { return state().events; }
// The second test keeps this true for a resting finger that fed nothing this frame.
bool Input::touchActiveThisFrame() { return state().touchFed || !state().touches.empty(); }

void Input::advanceFrame() { state().advance(); }
void Input::reset() { state().clear(); }
std::unique_ptr<EnginePart> Input::makeState() { return std::make_unique<State>(); }

}  // namespace engine
