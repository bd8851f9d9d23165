/*
 * Runs tweens, delayed calls and sequences from one pool of slots checked by generation. update()
 * adds the frame's time to the top-level nodes, and advanceTo() turns it into a loop and a
 * progress for the driver; a sequence passes its time down to its items, and so back into
 * advanceTo() for its children. Ending a node outdates its handles before its completion callback
 * runs. During an update the slot is only queued for reuse, so callbacks may kill or create tweens
 * while nodes are being walked.
 */
#include "engine/tween/tween_manager.h"

#include "engine/core/time.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Frame deltas rarely add up exactly (60 x 1/60 < 1): times this close to a mark count as there.
constexpr float kTimeSlack = 1e-5f;
// Matches no slot index, so it ends the walk up the parents in appendChild().
constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();
// Slots made with the manager, and the room kept for the lists that follow them: more tweens
// than this at once is more than the game runs, and would only grow the pool in play.
constexpr size_t kFirstSlots = 96;
// Items a sequence's list has room for from the start, and how many such lists wait.
constexpr size_t kSequenceItems = 12;
constexpr size_t kFirstItemLists = 24;

// The slack works one way: t = 0.999995 has reached a mark of 1, since 1.000005 >= 1.
bool reached(float t, float mark) { return t + kTimeSlack >= mark; }

}  // namespace

// One step on a sequence's timeline. layout() fills in `at` and a child's length;
// sequenceForward() and snapToEnd() set `done`, and rewind() clears it for the next loop.
struct TweenManager::Item {
  enum class Kind : uint8_t { Child, Interval, Callback };
  Kind kind = Kind::Interval;
  float at = 0.0f;      // start on the sequence's timeline
  float length = 0.0f;  // intervals: their seconds; children: their whole run
  // Slot and generation instead of a pointer, so a child killed through its own handle is found to
  // be gone even if its slot has a new user.
  uint32_t child = 0;
  uint32_t childGeneration = 0;
  TweenCallback callback;
  bool done = false;  // finished (or fired) in the current loop
};

// One pool slot, used in turn by tweens, delayed calls and sequences. A delayed call has neither
// driver nor items, just a duration and onComplete.
struct TweenManager::Node {
  Node() = default;
  // `driver` points into the node's own storage; a copy would point into the original and destroy
  // that driver a second time.
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() { dropDriver(); }

  uint32_t index = 0;
  uint32_t generation = 1;
  uint32_t parent = kNoParent;
  bool alive = false;
  bool nested = false;   // inside a sequence, which drives it
  bool started = false;  // start values read
  bool paused = false;
  bool unscaled = false;
  bool isSequence = false;
  bool locked = false;  // a sequence that has started takes no more items
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int loop = 0;  // loop last rendered
  // One loop without the delay; for a sequence layout() works it out.
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;  // own time since creation, delay included
  // Delayed calls count from the frame after the one they were made in: one made during a
  // frame's update or routines must not be given that whole frame's time.
  bool delayedCall = false;
  int64_t madeInFrame = -1;
  TweenTarget target;
  ObjectId guard;
  TweenCallback onComplete;
  TweenLinkProbe link;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
  TweenDriver* driver = nullptr;  // built in driverStorage
  std::vector<Item> items;
  alignas(std::max_align_t) unsigned char driverStorage[kDriverRoom];

  void dropDriver() {
    // The driver was built in place, so its destructor is called directly and no memory is freed.
    if (driver) driver->~TweenDriver();
    driver = nullptr;
  }
  // Back to a fresh slot of the next generation; the item list keeps its room.
  void clear() {
    // index and generation are left out on purpose: release() has raised the generation, and
    // setting it back would let old handles match the slot's next user.
    dropDriver();
    parent = kNoParent;
    alive = nested = started = paused = unscaled = isSequence = locked = false;
    ease = kDefaultEase;
    loopType = LoopType::Restart;
    loops = 1;
    loop = 0;
    duration = delay = elapsed = 0.0f;
    delayedCall = false;
    madeInFrame = -1;
    target = TweenTarget{};
    guard = ObjectId{};
    onComplete = nullptr;
    link = nullptr;
    linkBehaviour = LinkBehaviour::KillOnDestroy;
    items.clear();
  }
};

// Takes the usual memory up front. The capacity reserved for m_SpareItems also serves as the limit
// on how many lists recycle() keeps.
TweenManager::TweenManager() {
  makeSlots(kFirstSlots);
  m_SpareItems.reserve(kFirstSlots);
  for (size_t i = 0; i < kFirstItemLists; ++i) {
    m_SpareItems.emplace_back();
    m_SpareItems.back().reserve(kSequenceItems);
  }
}

// Nodes are held by pointer, so a Node& stays valid when a callback creates a tween and the pool
// grows. Reserving the lists here as well keeps the push_backs in release() and recycle() from
// allocating.
void TweenManager::makeSlots(size_t count) {
  const size_t total = m_Slots.size() + count;
  m_Slots.reserve(total);
  m_Free.reserve(total);
  m_PendingFree.reserve(total);
  m_Active.reserve(total);
  // Taken from the end of the free list: the lowest index first.
  for (size_t i = 0; i < count; ++i) {
    m_Slots.push_back(std::make_unique<Node>());
    m_Slots.back()->index = static_cast<uint32_t>(m_Slots.size() - 1);
  }
  // The first 96 slots are pushed as 95 down to 0, so allocate() hands out 0, then 1.
  for (size_t i = total; i-- > total - count;) m_Free.push_back(static_cast<uint32_t>(i));
}

// Defaulted here because deleting the slots needs the complete Node type.
TweenManager::~TweenManager() = default;

// The gate for every handle, list entry and sequence item: null for a slot that is free, dead or
// in use by a later generation.
TweenManager::Node* TweenManager::find(uint32_t index, uint32_t generation) const {
  if (index >= m_Slots.size()) return nullptr;
  Node* n = m_Slots[index].get();
  return n->alive && n->generation == generation ? n : nullptr;
}

TweenManager::Node& TweenManager::allocate() {
  // Every slot in use: the pool doubles, and the lists that name slots grow with it.
  if (m_Free.empty()) makeSlots(m_Slots.size());
  Node* n = m_Slots[m_Free.back()].get();
  m_Free.pop_back();
  n->alive = true;
  // The entry carries the generation, so it goes stale by itself on release; update() sweeps stale
  // entries out.
  m_Active.push_back({n->index, n->generation});
  return *n;
}

Tween TweenManager::handleOf(const Node& node) {
  Tween t;
  t.m_Manager = this;
  t.m_Index = node.index;
  t.m_Generation = node.generation;
  return t;
}

Sequence TweenManager::sequenceOf(const Node& node) {
  Sequence s;
  s.m_Manager = this;
  s.m_Index = node.index;
  s.m_Generation = node.generation;
  return s;
}

// Raw storage inside the node, aligned for any ordinary type. A driver built here goes to attach()
// and is destroyed by dropDriver().
void* TweenManager::driverRoom(Node& n) { return n.driverStorage; }

// begin() is not called yet, so delay and relative can still be chained on; the start value is
// read once the delay has passed. A negative duration becomes 0, which jumps to the end in one
// step.
Tween TweenManager::attach(Node& n, TweenDriver* driver, float duration, Ease ease) {
  n.driver = driver;
  n.duration = std::max(0.0f, duration);
  n.ease = ease;
  return handleOf(n);
}

// A tween without a driver: its duration is the wait, and the callback is its onComplete, run by
// finish(). A negative wait counts as 0.
Tween TweenManager::delayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale) {
  Node& n = allocate();
  n.duration = std::max(0.0f, seconds);
  n.ease = Ease::Linear;
  n.unscaled = ignoreTimeScale;
  n.onComplete = std::move(callback);
  n.delayedCall = true;
  n.madeInFrame = Time::frameCount();
  return handleOf(n);
}

Sequence TweenManager::sequence() {
  Node& n = allocate();
  n.isSequence = true;
  n.ease = Ease::Linear;
  // Borrow a list that already has room. A slot may still own one, if recycle() found enough
  // waiting.
  if (n.items.capacity() == 0 && !m_SpareItems.empty()) {
    n.items.swap(m_SpareItems.back());
    m_SpareItems.pop_back();
  }
  return sequenceOf(n);
}

// ---- running ----

void TweenManager::update(float scaledDt, float unscaledDt, int64_t frame) {
  // A nested run would advance tweens twice and recycle slots the outer walk still refers to.
  if (m_Updating) {
    logWarning("tweens: update called from inside a tween callback; ignored");
    return;
  }
  m_Updating = true;
  // Tweens created by callbacks during the walk land beyond this count and first run in the next
  // update.
  const size_t count = m_Active.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, since a callback that creates a tween can make m_Active reallocate.
    const Entry e = m_Active[i];
    Node* n = find(e.index, e.generation);
    if (!n || n->nested || n->paused) continue;
    if (!linksHold(*n)) {
      kill(*n, false);
      continue;
    }
    // A negative frame turns this check off.
    if (frame >= 0 && n->delayedCall && n->madeInFrame == frame) continue;
    n->elapsed += n->unscaled ? unscaledDt : scaledDt;
    const bool done = advanceTo(*n, n->elapsed);
    if (!n->alive) continue;  // killed by one of its own callbacks
    if (done) {
      finish(*n);
      continue;
    }
    if (n->loops < 0 && n->duration > 0.0f && n->started) {
      // Endless loops would lose float precision over hours: drop whole pairs of loops (pairs
      // keep a yoyo's direction).
      const float pair = 2.0f * n->duration;
      const float played = n->elapsed - n->delay;
      if (played > pair) {
        // With duration 1, no delay and 5.25 s elapsed, pair is 2 and k is 2: elapsed drops to
        // 1.25 and loop from 5 to 1, still odd, so a yoyo keeps running backwards. Both must shift
        // together, or advanceTo() would see a loop change that did not happen.
        const float k = std::floor(played / pair);
        n->elapsed -= k * pair;
        n->loop -= 2 * static_cast<int>(k);
      }
    }
  }
  m_Updating = false;
  // Nested nodes leave the list too: from now on they are reached through their sequence's items.
  std::erase_if(m_Active, [this](const Entry& e) {
    const Node* n = find(e.index, e.generation);
    return !n || n->nested;
  });
  // The walk is over, so the drivers, callbacks and item lists of ended nodes can be destroyed
  // now.
  for (uint32_t index : m_PendingFree) recycle(*m_Slots[index]);
  m_PendingFree.clear();
}

// A node without a guard passes. The guard is looked up by id, so no pointer to a destroyed object
// is followed.
bool TweenManager::guardHolds(const Node& n) {
  return !n.guard || Object::lookup(n.guard) != nullptr;
}

// Under KillOnDestroy an Inactive owner changes nothing and the tween runs on; without a link just
// the guard counts.
bool TweenManager::linksHold(const Node& n) const {
  if (!guardHolds(n)) return false;
  if (n.link) {
    const LinkState s = n.link();
    if (s == LinkState::Gone) return false;
    if (s == LinkState::Inactive && n.linkBehaviour == LinkBehaviour::KillOnDisable) return false;
  }
  return true;
}

// The span a child takes on its sequence's timeline: delay 0.5, duration 1 and 2 loops make 2.5 s.
// The delay counts once, and an endless child counts as one loop.
float TweenManager::totalDuration(const Node& n) const {
  return n.delay + n.duration * static_cast<float>(n.loops < 0 ? 1 : n.loops);
}

// Places the items end to end and sets the sequence's duration to their sum. A child of 2.5 s, an
// interval of 1 s and a callback start at 0, 2.5 and 3.5, for a duration of 3.5. The sequence's
// own delay is not included.
void TweenManager::layout(Node& n) {
  float at = 0.0f;
  for (Item& it : n.items) {
    it.at = at;
    if (it.kind == Item::Kind::Child) {
      Node* c = find(it.child, it.childGeneration);
      // A nested sequence's duration must be current before totalDuration() reads it.
      if (c && c->isSequence && !c->locked) layout(*c);
      if (c) it.length = totalDuration(*c);  // a killed child keeps its place on the timeline
    }
    at += it.length;
  }
  n.duration = at;
}

// Brings a node to its own time t, delay included, and returns true once it has played all its
// loops. The caller does the ending: finish() for a top-level node, sequenceForward() for a child.
// False can also mean that a callback killed the node, so callers check `alive` afterwards.
bool TweenManager::advanceTo(Node& n, float t) {
  if (!n.started) {
    if (!reached(t, n.delay)) return false;
    n.started = true;
    if (n.isSequence) {
      layout(n);  // children may have changed their settings since they were appended
      // From here on item positions are fixed, and the list must not grow while it is being
      // walked.
      n.locked = true;
    } else if (n.driver) {
      n.driver->begin();
    }
  }
  // t can lie before the delay: by the slack at the start, or in a child replayed by a looping
  // sequence, which then holds its start value.
  const float p = std::max(0.0f, t - n.delay);
  // An endless child would keep its place on the timeline from ever being done, so it plays once.
  const int loops = n.nested && n.loops < 0 ? 1 : n.loops;
  const float d = n.duration;
  // Guards the divisions by d below. An endless tween of zero length shows its end value and stays
  // active until killed.
  if (d <= 0.0f) {
    renderFinal(n);
    return loops >= 0;
  }
  // Tested before the loop number is worked out: with d = 1 and 2 loops, p = 2 would otherwise
  // count as the start of a third loop and show the start value.
  if (loops >= 0 && reached(p, d * static_cast<float>(loops))) {
    renderFinal(n);
    return true;
  }
  const int loop = static_cast<int>(std::floor((p + kTimeSlack) / d));
  // The slack can move to the next loop a little early: d = 1 and p = 0.999995 give loop 1 and
  // -0.000005, which is clamped to 0.
  const float within = std::clamp(p - static_cast<float>(loop) * d, 0.0f, d);
  if (loop != n.loop) {
    if (n.isSequence) {
      // Close the loop that ran (its callbacks fire), then put every child back at its start.
      sequenceForward(n, d);
      if (!n.alive) return false;
      rewind(n);
    }
    n.loop = loop;
  }
  renderLoop(n, loop, within);
  return false;
}

// Shows one moment within a loop. Backward loops mirror the time before easing, so a yoyo retraces
// the same curve.
void TweenManager::renderLoop(Node& n, int loop, float within) {
  const float x = n.duration > 0.0f ? within / n.duration : 1.0f;
  if (n.isSequence) {
    // Back and elastic eases leave [0, 1], but the timeline has nothing before 0 or after its
    // duration.
    sequenceForward(n, std::clamp(easeValue(n.ease, x), 0.0f, 1.0f) * n.duration);
    return;
  }
  if (!n.driver) return;
  const bool backward = n.loopType == LoopType::Yoyo && (loop & 1);
  n.driver->apply(easeValue(n.ease, backward ? 1.0f - x : x));
}

void TweenManager::renderFinal(Node& n) {
  if (n.isSequence) {
    sequenceForward(n, n.duration);
    return;
  }
  if (!n.driver) return;
  // A yoyo with an even number of loops ends where it began: 2 loops give last = 1 and progress 0,
  // 3 loops give last = 2 and progress 1. An endless count is treated as one loop.
  const int last = std::max(1, n.loops) - 1;
  n.driver->apply(n.loopType == LoopType::Yoyo && (last & 1) ? 0.0f : 1.0f);
}

// Plays the items up to `timeline`. Items already done are passed over, so an ease that runs
// backwards for a while does not fire a callback twice. References into the list hold while
// callbacks run: a started sequence takes no items, and one killed meanwhile keeps its list until
// the update ends.
void TweenManager::sequenceForward(Node& n, float timeline) {
  // Items are in timeline order, so the first one not reached ends the walk.
  for (size_t i = 0; i < n.items.size(); ++i) {
    Item& it = n.items[i];
    if (it.done) continue;
    if (!reached(timeline, it.at)) break;
    switch (it.kind) {
      case Item::Kind::Interval:
        if (reached(timeline, it.at + it.length)) it.done = true;
        break;
      case Item::Kind::Callback:
        it.done = true;
        if (it.callback) {
          it.callback();
          if (!n.alive) return;
        }
        break;
      case Item::Kind::Child: {
        Node* c = find(it.child, it.childGeneration);
        // update() checks links and guards of top-level nodes only, so a child's guard is tested
        // here, before its getter or setter can run.
        if (c && !guardHolds(*c)) {
          kill(*c, false);
          c = nullptr;
        }
        if (!c) {
          it.done = true;
          break;
        }
        // The child gets time counted from its own place on the timeline, so its delay runs from
        // there.
        const bool finished = advanceTo(*c, timeline - it.at);
        if (!n.alive) return;
        if (!c->alive) {
          it.done = true;
          break;
        }
        if (finished) {
          it.done = true;
          if (c->onComplete) {
            // Called in place, not moved out as in finish(), so it fires again in each loop of the
            // sequence. The child stays alive until the sequence itself ends.
            c->onComplete();
            if (!n.alive) return;
          }
        }
        break;
      }
    }
  }
}

// `started` stays set, so children do not read their start values again and each loop replays from
// the ones first captured.
void TweenManager::rewind(Node& n) {
  // Backwards, so a value animated by two children ends at the first one's start.
  for (size_t i = n.items.size(); i-- > 0;) {
    Item& it = n.items[i];
    it.done = false;
    if (it.kind != Item::Kind::Child) continue;
    Node* c = find(it.child, it.childGeneration);
    // A child that has not started has written nothing that needs putting back.
    if (!c || !c->started) continue;
    if (!guardHolds(*c)) continue;
    if (c->isSequence) {
      rewind(*c);
    } else if (c->driver) {
      c->driver->apply(0.0f);
    }
    c->loop = 0;
  }
}

// Puts a node and its children at their end values for kill(complete), starting first those that
// never ran, since the end may depend on the start value. Nothing is written once the guarded
// object is gone. No onComplete runs here; kill() runs that of the killed node alone.
void TweenManager::snapToEnd(Node& n) {
  if (!guardHolds(n)) return;
  if (!n.started) {
    n.started = true;
    if (n.isSequence) {
      layout(n);
      n.locked = true;
    } else if (n.driver) {
      n.driver->begin();
    }
  }
  if (!n.isSequence) {
    renderFinal(n);
    return;
  }
  for (Item& it : n.items) {
    // Callbacks are ticked off without being run. Children snap in timeline order, so where two
    // write the same value the later one has the last word.
    it.done = true;
    if (it.kind != Item::Kind::Child) continue;
    if (Node* c = find(it.child, it.childGeneration)) snapToEnd(*c);
  }
}

// ---- ending ----

void TweenManager::kill(Node& n, bool complete) {
  if (!n.alive) return;
  if (complete) snapToEnd(n);
  TweenCallback callback;
  // Taken out before release(), which can clear the node on the spot. When it runs the handle is
  // already inactive, so the callback is free to start a new tween, even in this same slot.
  if (complete) callback = std::move(n.onComplete);
  release(n);
  if (callback) callback();
}

// The natural end: advanceTo() has already written the final value, so unlike kill() nothing is
// snapped.
void TweenManager::finish(Node& n) {
  TweenCallback callback = std::move(n.onComplete);
  release(n);
  if (callback) callback();
}

void TweenManager::release(Node& n) {
  // Dead at once for every handle; the slot itself is reused only after the update.
  n.alive = false;
  // Outdates the handles, m_Active entries and sequence items that name this slot.
  ++n.generation;
  for (Item& it : n.items) {
    if (it.kind != Item::Kind::Child) continue;
    // Children end with their sequence, without their onComplete.
    if (Node* c = find(it.child, it.childGeneration)) release(*c);
  }
  if (m_Updating) {
    // A driver or callback of this node may be running further up the stack, so its storage has to
    // outlive the walk.
    m_PendingFree.push_back(n.index);
  } else {
    recycle(n);
  }
}

// Must run once per release, or the slot would be on the free list twice.
void TweenManager::recycle(Node& n) {
  n.clear();
  // A sequence's list goes back with its room, for the next sequence, unless enough wait.
  if (n.items.capacity() > 0 && m_SpareItems.size() < m_SpareItems.capacity()) {
    m_SpareItems.emplace_back();
    m_SpareItems.back().swap(n.items);
  }
  m_Free.push_back(n.index);
}

// ---- queries ----

int TweenManager::killTweensOf(TweenTarget target, bool complete) {
  // An empty target matches nothing, so tweens without a target are not killed by accident.
  if (target.empty()) return 0;
  int killed = 0;
  // Fixed before the walk, so tweens started by completion callbacks survive even if they share
  // the target. Nested ones are left to their sequence.
  const size_t count = m_Active.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = find(m_Active[i].index, m_Active[i].generation);
    if (!n || n->nested || !(n->target == target)) continue;
    kill(*n, complete);
    ++killed;
  }
  return killed;
}

// As in killTweensOf(), tweens started by the callbacks are not visited. A sequence adds one to
// the result, whatever it holds.
int TweenManager::killAll(bool complete) {
  int killed = 0;
  const size_t count = m_Active.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = find(m_Active[i].index, m_Active[i].generation);
    if (!n || n->nested) continue;
    kill(*n, complete);
    ++killed;
  }
  return killed;
}

// Paused tweens count; a sequence counts as one. Looking each entry up again skips ended tweens
// that have not been swept out yet.
int TweenManager::activeCount() const {
  int count = 0;
  for (const Entry& e : m_Active) {
    const Node* n = find(e.index, e.generation);
    if (n && !n->nested) ++count;
  }
  return count;
}

// Looks at top-level nodes, so a target set on a child inside a sequence is not found.
bool TweenManager::isTweening(TweenTarget target) const {
  if (target.empty()) return false;
  for (const Entry& e : m_Active) {
    const Node* n = find(e.index, e.generation);
    if (n && !n->nested && n->target == target) return true;
  }
  return false;
}

// ---- sequences ----

void TweenManager::appendItem(Node& seq, Item item) {
  if (seq.locked) {
    logWarning("tweens: a sequence that has started takes no more items");
    return;
  }
  seq.items.push_back(std::move(item));
  // Keeps the sequence's duration up to date after each item.
  layout(seq);
}

// Moves a top-level tween under a sequence. The checks come before any change, so a refused tween
// goes on running by itself.
void TweenManager::appendChild(Node& seq, const Tween& tween) {
  if (tween.m_Manager != this) {
    logWarning("tweens: a sequence takes only tweens of its own manager");
    return;
  }
  const uint32_t index = tween.m_Index;
  const uint32_t generation = tween.m_Generation;
  Node* c = find(index, generation);
  if (!c) {
    logWarning("tweens: cannot append a finished or killed tween to a sequence");
    return;
  }
  // appendItem() checks this as well, but by then the child would be marked nested and nobody
  // would drive it.
  if (seq.locked) {
    logWarning("tweens: a sequence that has started takes no more items");
    return;
  }
  // Elapsed time disqualifies a tween still waiting in its delay, since the sequence counts that
  // delay from the start.
  if (c->nested || c->started || c->elapsed > 0.0f) {
    logWarning("tweens: only a fresh tween can join a sequence");
    return;
  }
  // Walks from the sequence up through its parents. If B already sits in A, appending A to B finds
  // A on the way and is refused; otherwise layout() and release() would recurse without end.
  for (uint32_t p = seq.index; p != kNoParent; p = m_Slots[p]->parent) {
    if (p == c->index) {
      logWarning("tweens: a sequence cannot contain itself");
      return;
    }
  }
  // From here update() passes the node over, and `parent` serves the walk above.
  c->nested = true;
  c->parent = seq.index;
  Item item;
  item.kind = Item::Kind::Child;
  item.child = index;
  item.childGeneration = generation;
  appendItem(seq, std::move(item));
}

// ---- handles ----

template <class Self>
bool TweenOps<Self>::isActive() const {
  return m_Manager && m_Manager->find(m_Index, m_Generation);
}

template <class Self>
bool TweenOps<Self>::isPlaying() const {
  auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr;
  return n && !n->paused;
}

template <class Self>
void TweenOps<Self>::kill(bool complete) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr)
    m_Manager->kill(*n, complete);
}

template <class Self>
void TweenOps<Self>::pause() const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) n->paused = true;
}

template <class Self>
void TweenOps<Self>::play() const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) n->paused = false;
}

template <class Self>
float TweenOps<Self>::duration() const {
  auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr;
  if (!n) return 0.0f;
  // Children may have been changed since they were appended; once the sequence is locked its
  // length stays fixed.
  if (n->isSequence && !n->locked) m_Manager->layout(*n);
  return n->duration;
}

template <class Self>
Self TweenOps<Self>::setEase(Ease ease) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) n->ease = ease;
  return self();
}

template <class Self>
Self TweenOps<Self>::setLoops(int count, LoopType type) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) {
    // Any negative count means endless, and 0 plays once.
    n->loops = count < 0 ? -1 : std::max(1, count);
    n->loopType = n->isSequence ? LoopType::Restart : type;
  }
  return self();
}

template <class Self>
Self TweenOps<Self>::setDelay(float seconds) const {
  auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr;
  // Ignored after the start, when changing the delay would make the running tween jump in time.
  if (n && !n->started) n->delay = std::max(0.0f, seconds);
  return self();
}

template <class Self>
Self TweenOps<Self>::setUpdate(bool unscaledTime) const {
  // Has no effect on a child, which follows its sequence's timeline.
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr)
    n->unscaled = unscaledTime;
  return self();
}

template <class Self>
Self TweenOps<Self>::onComplete(TweenCallback callback) const {
  // Replaces an earlier callback; on a delayed call it replaces the call itself.
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr)
    n->onComplete = std::move(callback);
  return self();
}

template <class Self>
Self TweenOps<Self>::setTarget(TweenTarget target) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) n->target = target;
  return self();
}

template <class Self>
Self TweenOps<Self>::setLink(TweenLinkProbe owner, LinkBehaviour behaviour) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) {
    n->link = std::move(owner);
    n->linkBehaviour = behaviour;
  }
  return self();
}

template <class Self>
Self TweenOps<Self>::setLink(Ref<Component> owner, LinkBehaviour behaviour) const {
  // Wraps the reference in a probe that holds its own copy and asks anew at each check.
  return setLink(
      [owner]() {
        const Component* c = owner.get();
        return !c                        ? LinkState::Gone
               : c->isActiveAndEnabled() ? LinkState::Active
                                         : LinkState::Inactive;
      },
      behaviour);
}

template <class Self>
Self TweenOps<Self>::setLink(Ref<GameObject> owner, LinkBehaviour behaviour) const {
  return setLink(
      [owner]() {
        const GameObject* o = owner.get();
        return !o                       ? LinkState::Gone
               : o->activeInHierarchy() ? LinkState::Active
                                        : LinkState::Inactive;
      },
      behaviour);
}

template <class Self>
Self TweenOps<Self>::setGuard(const Object* animated) const {
  // Null removes the guard.
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr)
    n->guard = animated ? animated->id() : ObjectId{};
  return self();
}

template <class Self>
Self TweenOps<Self>::setRelative(bool relative) const {
  auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr;
  // begin() fixes the end value, so a later change could not take effect. Sequences and delayed
  // calls have no driver and ignore this.
  if (n && n->driver && !n->started) n->driver->relative = relative;
  return self();
}

template <class Self>
Self TweenOps<Self>::setSnapping(bool snapping) const {
  auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr;
  if (n && n->driver) n->driver->snapping = snapping;
  return self();
}

// The members are defined in this .cpp because they need Node, so both handle types are
// instantiated here for the rest of the program to link against.
template class TweenOps<Tween>;
template class TweenOps<Sequence>;

Sequence Sequence::append(const Tween& tween) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr)
    m_Manager->appendChild(*n, tween);
  return *this;
}

Sequence Sequence::append(const Sequence& sequence) const {
  // An inactive sequence converts to an empty handle, which appendChild() refuses with a warning.
  return append(static_cast<Tween>(sequence));
}

Sequence Sequence::appendInterval(float seconds) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) {
    TweenManager::Item item;
    item.kind = TweenManager::Item::Kind::Interval;
    // A negative interval would put later items before earlier ones, and sequenceForward() relies
    // on their order.
    item.length = std::max(0.0f, seconds);
    m_Manager->appendItem(*n, std::move(item));
  }
  return *this;
}

Sequence Sequence::appendCallback(TweenCallback callback) const {
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr) {
    TweenManager::Item item;
    item.kind = TweenManager::Item::Kind::Callback;
    item.callback = std::move(callback);
    m_Manager->appendItem(*n, std::move(item));
  }
  return *this;
}

Sequence::operator Tween() const {
  Tween t;
  // Same slot and generation, so both handles control the same sequence.
  if (auto* n = m_Manager ? m_Manager->find(m_Index, m_Generation) : nullptr)
    t = m_Manager->handleOf(*n);
  return t;
}

}  // namespace engine
