#pragma once
// The live scene and its frame loop.
//
// One frame (World::frame, the one place that orders it):
//  1. pending start hooks;
//  2. as many fixed steps as the accumulated game time asks for (at most kMaxCatchUp of game time
//     per frame), each: components' fixedUpdate, then physics (steps the world and delivers
//     trigger callbacks);
//  3. input (what was fed since the last frame), then UI pointer events;
//  4. pending start hooks; components' update;
//  5. timed routines whose wait is over;
//  6. tweens and delayed calls, then the analytics SDK's tick;
//  7. components' lateUpdate; follow cameras, then audio;
//  8. memory of destroyed objects is freed.
// Rendering happens after frame() returns. Subsystems take their place through SubsystemSlot.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/engine_part.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

// The subsystems' places in the frame, in the order they run (each uses one phase).
enum class SubsystemSlot {
  Physics,        // fixedStep
  Input,          // preUpdate
  UiEvents,       // preUpdate, after input
  Tweens,         // postUpdate
  Analytics,      // postUpdate, after tweens
  FollowCameras,  // lateFrame, after components' lateUpdate
  Audio,          // lateFrame, after the cameras
  Other,          // last (tests' own subsystems)
};

struct Subsystem {
  virtual ~Subsystem() = default;
  virtual SubsystemSlot slot() const { return SubsystemSlot::Other; }
  virtual void fixedStep(float /*dt*/) {}
  virtual void preUpdate() {}
  virtual void postUpdate() {}
  virtual void lateFrame() {}
  virtual void onDestroyObject(GameObject&) {}
  virtual void onReset() {}  // the world was reset (tests)
};

// Loaded data assets (configuration records and the like), found by type.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string path;
};

class World final : public EnginePart {
 public:
  static constexpr PartId kPart = PartId::World;
  // The running engine's world.
  static World& instance();
  static std::unique_ptr<EnginePart> makeWorld();
  ~World() override;

  // Runs one frame of unscaledDt real seconds.
  void frame(float unscaledDt);

  void addSubsystem(Subsystem* s);
  void removeSubsystem(Subsystem* s);

  // Destroys every object (also those kept across loads, and templates) and clears routines,
  // then tells the subsystems. For tests and shutdown.
  void reset();
  // Destroys every root object except those kept across scene loads.
  void unloadScene();
  void keepAcrossLoads(GameObject* object);

  // Deep copy of a template (or live object) under `parent`; references inside the source tree
  // point into the copy. With active = false the copy's root is left inactive so the caller can
  // wire it before any hook runs.
  GameObject* instantiate(const GameObject& source, Transform* parent = nullptr,
                          bool active = true);
  // The same copy kept outside the scene (a template part), whatever the parent.
  GameObject* copyTemplate(const GameObject& source, Transform* parent = nullptr);
  template <typename T>
  T* instantiate(const T& sourceComponent, Transform* parent = nullptr, bool active = true) {
    GameObject* copy = instantiate(*sourceComponent.gameObject(), parent, active);
    return copy ? copy->getComponent<T>() : nullptr;
  }

  // Makes a template tree part of the live scene in place (no copy) and runs its hooks. Used by
  // the scene loader so references between the scene's root objects stay as loaded. Several
  // roots adopted together become live before any of their hooks run.
  void adoptIntoScene(const std::vector<GameObject*>& templateRoots);

  const std::vector<GameObject*>& roots() const { return m_Roots; }

  // First component of a type, enabled on an active object of the scene, in hierarchy order.
  // Counts components whose awake has not run yet, so services are found during a scene load.
  template <typename T>
  T* findObjectOfType() const {
    T* found = nullptr;
    for (GameObject* r : m_Roots) {
      r->visit(false, [&](const GameObject& o) {
        for (T* c : o.getComponents<T>())
          if (c->isEnabledInScene()) {
            found = c;
            return false;
          }
        return true;
      });
      if (found) break;
    }
    return found;
  }
  template <typename T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* r : m_Roots)
      for (T* c : r->getComponentsInChildren<T>(includeInactive))
        if (includeInactive || c->isEnabledInScene()) out.push_back(c);
    return out;
  }
  GameObject* findObject(std::string_view name) const;

  // Data assets.
  void addAsset(std::shared_ptr<Asset> asset);
  template <typename T>
  std::vector<T*> findAssetsOfType() const {
    std::vector<T*> out;
    for (const auto& a : m_Assets)
      if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    return out;
  }
  void clearAssets() {
    m_Assets.clear();
    m_AssetGeneration = nextAssetGeneration();
  }
  // Changes whenever assets are dropped (clearAssets, reset), so a cached asset pointer can tell
  // it is stale without anything having to reset it. Numbered across the whole process: a world
  // made after another one was dropped never repeats one of its numbers, or a pointer cached
  // in the old world would read as current in the new one.
  uint64_t assetGeneration() const { return m_AssetGeneration; }

  // The frame's fixed-step accumulator (for tests).
  double fixedAccumulator() const { return m_Accumulator; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend void destroy(Object*);
  friend void destroyImmediate(Object*);
  // Room for the routines that run at once and for what a frame destroys (a hand's joint on a
  // hold), so neither takes anything from the heap in play.
  World() {
    m_Routines.reserve(64);
    m_GraveyardComponents.reserve(32);
    m_GraveyardObjects.reserve(16);
  }

  // Activation bookkeeping.
  // Recomputes activeInHierarchy below root and runs the hooks of what changed (of everything
  // when `all`).
  void refreshActive(GameObject& root, bool all = false);
  void componentTransition(Component& c);
  void awakeAndEnable(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void flushStarts();
  void addRoot(GameObject* o);
  void removeRoot(GameObject* o);
  void addTemplateRoot(GameObject* o);
  void removeTemplateRoot(GameObject* o);
  void destroyObject(GameObject& o, bool immediate);
  void destroyComponent(Component& c, bool immediate);
  void freeGraveyard();
  void compactActive();

  RoutineId startRoutine(Component& owner, Routine r);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Component& owner);
  void runRoutines();

  std::vector<GameObject*> m_Roots;
  std::vector<GameObject*> m_TemplateRoots;  // roots outside the scene, freed by reset()
  std::vector<Component*> m_Active;          // active-and-enabled components; nullptr = removed
  bool m_ActiveHoles = false;
  std::vector<Ref<Component>> m_PendingStart;
  std::vector<Ref<Component>> m_StartBatch;  // the round of starts flushStarts is running
  struct RefreshScratch {
    std::vector<Ref<GameObject>> changed;
    std::vector<bool> stoppedNow;
    std::vector<std::pair<GameObject*, bool>> stack;
    std::vector<Ref<Component>> comps;
  };
  std::vector<std::unique_ptr<RefreshScratch>> m_RefreshScratch;  // one per depth of refreshActive
  size_t m_RefreshDepth = 0;
  std::vector<Subsystem*> m_Subsystems;
  std::vector<std::unique_ptr<GameObject>> m_GraveyardObjects;
  std::vector<std::unique_ptr<Component>> m_GraveyardComponents;
  std::vector<std::shared_ptr<Asset>> m_Assets;
  static uint64_t nextAssetGeneration();
  uint64_t m_AssetGeneration = nextAssetGeneration();

  struct RoutineEntry {
    RoutineId id;
    Ref<Component> owner;
    Routine::Handle handle;
  };
  std::vector<RoutineEntry> m_Routines;
  // Frames left whose end tops up the recycled memory (RecycledPools) after an instantiation.
  static constexpr int kTopUpFrames = 3;
  int m_TopUpFrames = 0;
  RoutineId m_NextRoutine = 0;
  RoutineId m_RunningRoutine = 0;
  bool m_StopRunning = false;
  double m_Accumulator = 0;
};

}  // namespace engine
