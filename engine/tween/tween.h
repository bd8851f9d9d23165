#pragma once
// Handles to running tweens and sequences. A handle is an index plus a generation into its
// manager's pool, so it stays safe to use after its tween finished or was killed: it then reads
// inactive and every call on it does nothing.
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

#include <cstdint>

namespace engine {

class TweenManager;
class Tween;
class Component;
class GameObject;

// Restart jumps back to the start at every loop; Yoyo plays every other loop backwards.
// Sequences always restart.
enum class LoopType { Restart, Yoyo };

// Fast: the shortest way to the end rotation. FastBeyond360: the Euler angles run from start to
// end degree by degree, so (0, 360, 0) is a full turn. LocalAxisAdd: the end angles are added
// about the start rotation's own axes.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

// What an owner link reports each update, and when that kills the tween.
enum class LinkState { Active, Inactive, Gone };
enum class LinkBehaviour { KillOnDestroy, KillOnDisable };

// A completion, a delayed call or a sequence's callback: kept in the tween, never on the heap.
// Room for a few handles and a member function pointer.
using TweenCallback = InlineFunction<void(), 64>;
// An owner link's probe.
using TweenLinkProbe = InlineFunction<LinkState(), 16>;

// The identity that killTweensOf matches: an address or an engine object id, never both.
struct TweenTarget {
  enum class Kind : uint8_t { None, Pointer, Id };
  uint64_t key = 0;
  Kind kind = Kind::None;

  TweenTarget() = default;
  TweenTarget(const void* p)  // NOLINT: implicit so any object address can name a target
      : key(reinterpret_cast<uintptr_t>(p)), kind(p ? Kind::Pointer : Kind::None) {}
  static TweenTarget id(uint64_t objectId) {
    TweenTarget t;
    t.key = objectId;
    t.kind = Kind::Id;
    return t;
  }
  bool empty() const { return kind == Kind::None; }
  bool operator==(const TweenTarget&) const = default;
};

// The chainable settings shared by tweens and sequences. Each setter returns the handle by value,
// so `Tween t = Tweens::to(...).setEase(Ease::Linear).setLoops(-1);` keeps no dangling reference.
template <class Self>
class TweenOps {
 public:
  // True until the tween completes or is killed (a tween inside a sequence lives as long as its
  // sequence).
  bool isActive() const;
  // Active and not paused.
  bool isPlaying() const;
  // Stops the tween. With complete, its values jump to their end and onComplete runs (callbacks
  // inside a sequence that have not run yet are skipped). Killing an inactive handle does nothing.
  void kill(bool complete = false) const;
  void pause() const;
  void play() const;
  // Length of one loop in seconds, delay excluded (a sequence: its appended items).
  float duration() const;

  Self setEase(Ease ease) const;
  // count > 0 plays that many times; -1 loops forever (inside a sequence: once).
  Self setLoops(int count, LoopType type = LoopType::Restart) const;
  Self setDelay(float seconds) const;
  // true: driven by unscaled time. Tweens default to scaled time, delayed calls to unscaled.
  Self setUpdate(bool unscaledTime) const;
  Self onComplete(TweenCallback callback) const;
  Self setTarget(TweenTarget target) const;
  // Kill the tween when the owner reports Gone, or (KillOnDisable) anything but Active. Checked
  // at the start of every update of a tween that is not inside a sequence.
  Self setLink(TweenLinkProbe owner, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) const;
  // An owner component is Active while active-and-enabled; an owner object while active in the
  // hierarchy. Both are Gone once destroyed.
  Self setLink(Ref<Component> owner, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) const;
  Self setLink(Ref<GameObject> owner, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) const;
  // The object whose value the tween writes: once it is destroyed the tween dies without calling
  // its getter or setter again, inside a sequence too. The transform builders set it themselves.
  Self setGuard(const Object* animated) const;
  // The end counts from the start value: end = start + end (Euler angles add; a quaternion
  // tween composes start * end).
  Self setRelative(bool relative = true) const;
  // Rounds every component of the value to whole numbers (UI pixels).
  Self setSnapping(bool snapping = true) const;

  explicit operator bool() const { return isActive(); }
  bool operator==(const TweenOps& o) const {
    return m_Manager == o.m_Manager && m_Index == o.m_Index && m_Generation == o.m_Generation;
  }

 protected:
  friend class TweenManager;
  TweenManager* m_Manager = nullptr;
  uint32_t m_Index = 0;
  uint32_t m_Generation = 0;

  Self self() const { return static_cast<const Self&>(*this); }
};

class Tween : public TweenOps<Tween> {};

// A timeline of tweens, intervals and callbacks, appended one after another. Build it before it
// first updates; appends after that are refused. The ease applies to the whole timeline
// (default Linear), on top of each tween's own ease.
class Sequence : public TweenOps<Sequence> {
 public:
  // Takes a fresh tween (or sequence) into the timeline; the manager no longer updates it alone.
  Sequence append(const Tween& tween) const;
  Sequence append(const Sequence& sequence) const;
  Sequence appendInterval(float seconds) const;
  Sequence appendCallback(TweenCallback callback) const;

  operator Tween() const;  // NOLINT: a sequence can be stored or appended wherever a tween can
};

}  // namespace engine
