#pragma once
// Owns and runs tweens, sequences and delayed calls.
//
// Driven by the world's frames (update() given the frame number), a delayed call starts
// counting in the frame after the one it was made in, so a call of 0.5 s at 60 frames a
// second fires 30 frames after the frame that made it.
//
// update() walks a snapshot: a tween created during an update (by a callback) first runs in the
// next update, and a tween killed during an update is not touched again, not even later in the
// same update. Pool slots are reused, and handles carry a generation, so a stale handle is inert.
// Handles point at their manager: those of a manager of your own must not outlive it (the shared
// one, Tweens::manager(), lives for the whole run).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tween.h"
#include "engine/tween/tween_driver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // One step: each tween takes the delta of its own time (scaled or unscaled).
  // `frame` is the world's frame number when the world drives the update (-1: none).
  void update(float scaledDt, float unscaledDt, int64_t frame = -1);

  // Room for a driver inside a tween's slot: getters and setters that capture a handle or a few
  // pointers fit; a larger one does not compile.
  static constexpr size_t kDriverRoom = 128;

  // The value from whatever `get` reads when the tween starts to `end`.
  template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
  requires Tweenable<T> Tween to(G get, S set, std::type_identity_t<T> end, float duration) {
    return emplace<ValueDriver<T, G, S>>(duration, kDefaultEase, std::move(get), std::move(set),
                                         end);
  }

  // Oscillates around the start value and ends exactly on it. Linear unless an ease is set: the
  // swings already slow down by themselves.
  template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
  requires Punchable<T> Tween punch(G get, S set, std::type_identity_t<T> punch, float duration,
                                    int vibrato = 10, float elasticity = 1.0f) {
    return emplace<PunchDriver<T, G, S>>(duration, Ease::Linear, std::move(get), std::move(set),
                                         punch, vibrato, elasticity);
  }

  // A rotation to Euler angles in degrees (LocalAxisAdd: by them). `get` returns the rotation,
  // `set` takes one.
  template <class G, class S>
  Tween rotate(G get, S set, const glm::vec3& endDegrees, float duration,
               RotateMode mode = RotateMode::Fast) {
    return emplace<RotationDriver<G, S>>(duration, kDefaultEase, std::move(get), std::move(set),
                                         endDegrees, mode);
  }

  // Calls `callback` after `seconds`; unscaled time unless told otherwise.
  Tween delayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale = true);

  Sequence sequence();

  // Kills every tween and sequence set on `target` (tweens inside a sequence go with their
  // sequence). Returns how many were killed.
  int killTweensOf(TweenTarget target, bool complete = false);
  int killAll(bool complete = false);
  // Tweens and sequences that run on their own (not inside a sequence).
  int activeCount() const;
  bool isTweening(TweenTarget target) const;

 private:
  template <class>
  friend class TweenOps;
  friend class Sequence;
  struct Node;
  struct Item;
  struct Entry {
    uint32_t index;
    uint32_t generation;
  };

  template <class D, class... A>
  Tween emplace(float duration, Ease ease, A&&... args) {
    static_assert(sizeof(D) <= kDriverRoom && alignof(D) <= alignof(std::max_align_t),
                  "a tween's getter and setter must capture handles or pointers, not copies");
    Node& n = allocate();
    D* driver = ::new (driverRoom(n)) D(std::forward<A>(args)...);
    return attach(n, driver, duration, ease);
  }
  static void* driverRoom(Node& n);
  Tween attach(Node& n, TweenDriver* driver, float duration, Ease ease);

  Node* find(uint32_t index, uint32_t generation) const;
  Node& allocate();
  void makeSlots(size_t count);
  Tween handleOf(const Node& node);
  Sequence sequenceOf(const Node& node);

  bool advanceTo(Node& n, float t);
  void renderLoop(Node& n, int loop, float within);
  void renderFinal(Node& n);
  void sequenceForward(Node& n, float timeline);
  void rewind(Node& n);
  void snapToEnd(Node& n);
  void layout(Node& n);
  float totalDuration(const Node& n) const;
  static bool guardHolds(const Node& n);
  bool linksHold(const Node& n) const;

  void kill(Node& n, bool complete);
  void finish(Node& n);
  void release(Node& n);
  void recycle(Node& n);

  void appendItem(Node& seq, Item item);
  void appendChild(Node& seq, const Tween& tween);

  std::vector<std::unique_ptr<Node>> m_Slots;
  // Item lists of sequences that ended, with their room, for the next sequences.
  std::vector<std::vector<Item>> m_SpareItems;
  std::vector<uint32_t> m_Free;
  std::vector<uint32_t> m_PendingFree;
  std::vector<Entry> m_Active;
  bool m_Updating = false;
};

}  // namespace engine
