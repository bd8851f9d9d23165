/*
 * Drives the live scene: it tracks root objects, active components, pending starts, routines and
 * destroyed objects, and calls component and subsystem hooks in a fixed order each frame.
 * Activation changes go through refreshActive to componentTransition, which fills m_Active and
 * m_PendingStart for frame and flushStarts to work through. Destruction runs the hooks first, then
 * marks and unlinks, and memory normally waits in a graveyard until the frame ends. Hooks may call
 * back into the world, so the loops that run component hooks use Refs or indices, and a disabled
 * component leaves a null hole in m_Active until compactActive.
 */
#include "engine/core/world.h"

#include "engine/core/recycled.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace engine {

// One counter serves all worlds in the process. Relaxed order is enough because only the
// uniqueness of the number matters; no other data is published through it. It starts at 1, so a
// cache initialised to 0 does not match a real generation.
uint64_t World::nextAssetGeneration() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

World& World::instance() { return enginePart<World>(); }

// The constructor is private, so std::make_unique could not call it; a member function can.
std::unique_ptr<EnginePart> World::makeWorld() { return std::unique_ptr<EnginePart>(new World()); }

// The engine resets the world before it drops the parts the hooks use; what is left by then
// (nothing, normally) goes the same way.
World::~World() { reset(); }

// Adding the same subsystem twice has no effect. The stable sort keeps the order of adding within
// a slot, so two subsystems in Other run in the order they came. The list holds plain pointers: a
// subsystem must be removed before it dies.
void World::addSubsystem(Subsystem* s) {
  if (std::find(m_Subsystems.begin(), m_Subsystems.end(), s) != m_Subsystems.end()) return;
  m_Subsystems.push_back(s);
  std::stable_sort(m_Subsystems.begin(), m_Subsystems.end(),
                   [](const Subsystem* a, const Subsystem* b) { return a->slot() < b->slot(); });
}

void World::removeSubsystem(Subsystem* s) {
  m_Subsystems.erase(std::remove(m_Subsystems.begin(), m_Subsystems.end(), s), m_Subsystems.end());
}

void World::addRoot(GameObject* o) {
  if (std::find(m_Roots.begin(), m_Roots.end(), o) == m_Roots.end()) m_Roots.push_back(o);
}

void World::removeRoot(GameObject* o) {
  m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), o), m_Roots.end());
}

void World::addTemplateRoot(GameObject* o) {
  if (std::find(m_TemplateRoots.begin(), m_TemplateRoots.end(), o) == m_TemplateRoots.end())
    m_TemplateRoots.push_back(o);
}

void World::removeTemplateRoot(GameObject* o) {
  m_TemplateRoots.erase(std::remove(m_TemplateRoots.begin(), m_TemplateRoots.end(), o),
                        m_TemplateRoots.end());
}

// ---------------------------------------------------------------- activation

void World::refreshActive(GameObject& root, bool all) {
  // Update the flags of the whole subtree first, then run the hooks of the objects whose state
  // changed, parent first. Hooks may change the hierarchy again (and come back here); each
  // transition re-checks. Every depth of that recursion has lists of its own that keep their
  // room, so switching an object on or off in play costs no heap.
  if (m_RefreshScratch.size() <= m_RefreshDepth)
    m_RefreshScratch.push_back(std::make_unique<RefreshScratch>());
  // The reference stays good when a nested call grows m_RefreshScratch, because the vector holds
  // pointers and the scratch itself does not move.
  RefreshScratch& scratch = *m_RefreshScratch[m_RefreshDepth];
  // Raised until this call returns, hooks included, so a refresh started by a hook takes the next
  // scratch instead of clearing the lists still being walked here. The destructor also covers the
  // early return.
  struct Depth {
    size_t& depth;
    explicit Depth(size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(m_RefreshDepth);
  std::vector<Ref<GameObject>>& changed = scratch.changed;
  std::vector<bool>& stoppedNow = scratch.stoppedNow;  // became inactive in this call
  auto& stack = scratch.stack;
  std::vector<Ref<Component>>& comps = scratch.comps;
  changed.clear();
  stoppedNow.clear();
  comps.clear();
  stack.clear();
  const Transform* parent = root.transform().parent();
  stack.push_back({&root, parent ? parent->gameObject()->m_ActiveInHierarchy : true});
  while (!stack.empty()) {
    auto [o, parentActive] = stack.back();
    stack.pop_back();
    const bool now = parentActive && o->m_ActiveSelf;
    // changed and stoppedNow grow together and share indices. With `all`, an object whose state
    // stayed the same is listed too, but with false, so its routines keep running.
    if (now != o->m_ActiveInHierarchy || all) {
      if (now != o->m_ActiveInHierarchy)
        stoppedNow.push_back(!now);
      else
        stoppedNow.push_back(false);
      o->m_ActiveInHierarchy = now;
      changed.emplace_back(o);
    }
    const auto& kids = o->transform().children();
    // Pushed last to first, so the first child is popped first and hooks run in hierarchy order.
    for (size_t i = kids.size(); i-- > 0;) stack.emplace_back(kids[i]->gameObject(), now);
  }
  // Template trees get correct flags but no hooks.
  if (!root.m_Live) return;
  // Components are gathered as Refs before any hook runs, since a hook may add or destroy
  // components and upset a direct walk over m_Components. Routines of objects that went inactive
  // are stopped here, ahead of the hooks.
  for (size_t i = 0; i < changed.size(); ++i) {
    GameObject* o = changed[i].get();
    if (!o) continue;
    if (stoppedNow[i])
      for (auto& c : o->m_Components) stopRoutinesOf(*c);
    for (auto& c : o->m_Components) comps.emplace_back(c.get());
  }
  for (auto& ref : comps)
    if (Component* c = ref.get()) componentTransition(*c);
}

// Decides from the component's present state, not from what the refresh recorded, so a repeated
// call does nothing more. The transform gets no hooks. Awake runs once, at the first activation of
// the object, even if the component itself is disabled.
void World::componentTransition(Component& c) {
  GameObject* o = c.m_Object;
  if (!o || c.isDestroyed() || &c == o->m_Transform || !o->m_Live) return;
  if (o->activeInHierarchy() && !c.m_Awoken) {
    c.m_Awoken = true;
    c.awake();
    if (c.isDestroyed()) return;
  }
  // Read only after awake, which may have changed either flag: a component that disables itself in
  // awake gets no onEnable.
  const bool want = o->activeInHierarchy() && c.m_Enabled;
  if (want && !c.m_EnabledState)
    enableComponent(c);
  else if (!want && c.m_EnabledState)
    disableComponent(c);
}

// The bookkeeping is finished before onEnable, so a hook that disables the component again finds a
// valid index. The component goes to the end of m_Active, past the count a running frame loop has
// taken, so that pass does not reach it. m_StartQueued keeps it from being queued twice when it is
// toggled before its start.
void World::enableComponent(Component& c) {
  c.m_EnabledState = true;
  c.m_ActiveIndex = static_cast<int32_t>(m_Active.size());
  m_Active.push_back(&c);
  if (!c.m_Started && !c.m_StartQueued) {
    c.m_StartQueued = true;
    m_PendingStart.emplace_back(&c);
  }
  c.onEnable();
}

// The slot is set to null rather than erased because a frame loop may be walking m_Active.
// Disabling b in [a, b, c] gives [a, null, c], and the index 2 stored in c stays right.
void World::disableComponent(Component& c) {
  c.m_EnabledState = false;
  if (c.m_ActiveIndex >= 0) {
    m_Active[static_cast<size_t>(c.m_ActiveIndex)] = nullptr;
    m_ActiveHoles = true;
    c.m_ActiveIndex = -1;
  }
  c.onDisable();
}

void World::flushStarts() {
  // Starts may enable further components; give them their start in the same pass.
  // The two lists trade places each round and keep their room.
  std::vector<Ref<Component>>& batch = m_StartBatch;
  // The limit of 64 rounds ends a chain of starts that keeps enabling new components; what is left
  // stays in m_PendingStart for the next flush.
  for (int round = 0; round < 64 && !m_PendingStart.empty(); ++round) {
    batch.clear();
    batch.swap(m_PendingStart);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks below; if it stayed set, a component disabled while waiting
      // could not be queued again by enableComponent and would miss its start.
      c->m_StartQueued = false;
      if (c->m_Started) continue;
      if (!c->m_EnabledState) continue;  // queued again on its next onEnable
      c->m_Started = true;
      c->start();
    }
  }
}

// ---------------------------------------------------------------- destruction

void World::destroyObject(GameObject& root, bool immediate) {
  if (root.isDestroyed()) return;
  std::vector<GameObject*> list;
  root.visit(true, [&](const GameObject& o) {
    list.push_back(const_cast<GameObject*>(&o));
    return true;
  });
  std::vector<Ref<Component>> comps;
  for (GameObject* o : list)
    for (auto& c : o->m_Components) comps.emplace_back(c.get());
  // Cleared for the whole subtree before any hook, so each onDisable sees all of it inactive and
  // componentTransition cannot enable part of it again.
  for (GameObject* o : list) o->m_ActiveInHierarchy = false;
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    stopRoutinesOf(*c);
    if (c->m_EnabledState) disableComponent(*c);
  }
  // A second pass, so the onDisable hooks of the whole tree come before the first onDestroy.
  // Components that never woke get no onDestroy, and the flag is set before the call so a nested
  // destroy does not repeat it.
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (c && c->m_Awoken && !c->m_DestroyHookRun) {
      c->m_DestroyHookRun = true;
      c->onDestroy();
    }
  }
  // Subsystems are told while the objects are still linked and not yet marked, so they can still
  // look up components and parents.
  for (GameObject* o : list)
    for (Subsystem* s : m_Subsystems) s->onDestroyObject(*o);
  for (GameObject* o : list) {
    o->markDestroyed();
    for (auto& c : o->m_Components) c->markDestroyed();
  }
  // The root is held in one of three places: its parent's children, the scene roots or the
  // template roots.
  Transform& t = root.transform();
  if (t.parent())
    t.detachFromParent();
  else if (root.m_Live)
    removeRoot(&root);
  else
    removeTemplateRoot(&root);
  // Links inside the tree are cut so that objects can be freed in any order. The graveyard takes
  // ownership from a raw pointer here, so an object must enter it only once.
  for (GameObject* o : list) {
    o->m_Transform->m_Children.clear();
    o->m_Transform->m_Parent = nullptr;
    m_GraveyardObjects.emplace_back(o);
  }
  if (immediate) {
    // Free exactly these objects now.
    for (GameObject* o : list) {
      for (auto& g : m_GraveyardObjects)
        if (g.get() == o) g.reset();
    }
    // Entries left by earlier, deferred destroys stay until freeGraveyard.
    m_GraveyardObjects.erase(
        std::remove(m_GraveyardObjects.begin(), m_GraveyardObjects.end(), nullptr),
        m_GraveyardObjects.end());
  }
}

void World::destroyComponent(Component& c, bool immediate) {
  if (c.isDestroyed()) return;
  GameObject* o = c.m_Object;
  stopRoutinesOf(c);
  if (c.m_EnabledState) disableComponent(c);
  if (c.m_Awoken && !c.m_DestroyHookRun) {
    c.m_DestroyHookRun = true;
    c.onDestroy();
  }
  c.markDestroyed();
  if (!o) return;
  auto& v = o->m_Components;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].get() == &c) {
      // Ownership is taken out before the erase, so the component's destructor runs when
      // m_Components is already in order. With immediate, that is at the end of this block.
      std::unique_ptr<Component> owned = std::move(v[i]);
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      if (!immediate) m_GraveyardComponents.push_back(std::move(owned));
      break;
    }
  }
}

void World::freeGraveyard() {
  m_GraveyardComponents.clear();
  m_GraveyardObjects.clear();
}

// ---------------------------------------------------------------- scene

void World::keepAcrossLoads(GameObject* object) {
  if (!object) return;
  // unloadScene checks the flag on roots only, and destroying a parent takes its children along,
  // so a nested object must become a root to survive.
  if (object->transform().parent()) object->transform().setParent(nullptr, true);
  object->m_KeepAcrossLoads = true;
}

void World::unloadScene() {
  // Collected first because destroyObject removes entries from m_Roots. The graveyard is emptied
  // at once, so raw pointers into the old scene are dead when this returns.
  std::vector<GameObject*> doomed;
  for (GameObject* r : m_Roots)
    if (!r->m_KeepAcrossLoads) doomed.push_back(r);
  for (GameObject* r : doomed) destroyObject(*r, false);
  freeGraveyard();
}

// Objects go first, while their hooks can still reach assets and subsystems; the lists are cleared
// next, and subsystems hear of it last, when the world is already empty.
void World::reset() {
  std::vector<GameObject*> doomed = m_Roots;
  for (GameObject* r : doomed) destroyObject(*r, false);
  doomed = m_TemplateRoots;
  for (GameObject* r : doomed) destroyObject(*r, false);
  freeGraveyard();
  for (auto& r : m_Routines)
    if (r.handle) r.handle.destroy();
  m_Routines.clear();
  m_PendingStart.clear();
  m_Active.clear();
  m_ActiveHoles = false;
  m_Assets.clear();
  m_AssetGeneration = nextAssetGeneration();
  m_Accumulator = 0;
  Time::reset();
  for (Subsystem* s : m_Subsystems) s->onReset();
}

GameObject* World::findObject(std::string_view name) const {
  GameObject* found = nullptr;
  for (GameObject* r : m_Roots) {
    r->visit(false, [&](const GameObject& o) {
      if (o.name() == name) found = const_cast<GameObject*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

void World::addAsset(std::shared_ptr<Asset> asset) {
  if (asset) m_Assets.push_back(std::move(asset));
}

// ---------------------------------------------------------------- instantiate

namespace {
// Builds the copy as a template, so no hooks run while it is incomplete. The map links each source
// id to its copy's id for objects, transforms and components. The caller remaps references only
// after the whole tree exists, since a field may point to an object that is copied later.
GameObject* cloneTree(const GameObject& src, Transform* parent, RefMap& map,
                      std::vector<Component*>& made) {
  GameObject* o = GameObject::createTemplate(src.name(), parent);
  // Room for what is added in play (a hand's joint on a hold or the ball), so that costs no heap.
  o->reserveComponents(src.components().size() + 2);
  map.map[src.id()] = o->id();
  o->setLayer(src.layer());
  if (!src.activeSelf()) o->setActive(false);
  Transform& t = o->transform();
  const Transform& st = src.transform();
  t.setLocalPosition(st.localPosition());
  t.setLocalRotation(st.localRotation());
  t.setLocalScale(st.localScale());
  map.map[st.id()] = t.id();
  for (const auto& c : src.components()) {
    if (c.get() == &st || c->isDestroyed()) continue;
    const TypeInfo& type = c->type();
    // An abstract or not default-constructible type has no create function; it is skipped, and the
    // rest of the tree is still copied.
    if (!type.create) {
      logError("instantiate: component type {} cannot be created", type.name);
      continue;
    }
    Component* copy = o->addComponent(type);
    if (!copy) continue;
    copyFields(*copy, *c);
    copy->setEnabled(c->enabled());
    map.map[c->id()] = copy->id();
    made.push_back(copy);
  }
  for (Transform* child : st.children()) cloneTree(*child->gameObject(), &t, map, made);
  return o;
}

void setLive(GameObject& o, bool live, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) setLive(*c->gameObject(), live, out);
}
}  // namespace

// Returns null for a destroyed source or a live parent, because the copy must stay outside the
// scene.
GameObject* World::copyTemplate(const GameObject& source, Transform* parent) {
  if (source.isDestroyed() || (parent && parent->gameObject()->m_Live)) return nullptr;
  RefMap map;
  std::vector<Component*> made;
  GameObject* copy = cloneTree(source, parent, map, made);
  for (Component* c : made) remapFields(*c, map);
  return copy;
}

GameObject* World::instantiate(const GameObject& source, Transform* parent, bool active) {
  if (source.isDestroyed()) return nullptr;
  m_TopUpFrames = kTopUpFrames;
  RefMap map;
  std::vector<Component*> made;
  GameObject* copy = cloneTree(source, nullptr, map, made);
  for (Component* c : made) remapFields(*c, map);
  // Set directly, since refreshActive below works out the hierarchy flags once the copy is in
  // place.
  if (!active) copy->m_ActiveSelf = false;
  // The copy follows its parent: under a template it stays a template and gets no hooks; without a
  // parent it becomes a scene root.
  const bool live = parent ? parent->gameObject()->m_Live : true;
  // The tree was cloned without a parent; left in the template list, it would have two places at
  // once.
  removeTemplateRoot(copy);
  if (live) {
    std::vector<GameObject*> all;
    setLive(*copy, true, all);
    for (GameObject* o : all) o->m_Live = true;
  }
  Transform& t = copy->transform();
  if (parent) {
    t.m_Parent = parent;
    parent->m_Children.push_back(&t);
    t.markDirty();
  } else if (live) {
    addRoot(copy);
  }
  // Flags were computed for a detached root; recompute below the real parent and run every hook.
  refreshActive(*copy, true);
  return copy;
}

void World::adoptIntoScene(const std::vector<GameObject*>& templateRoots) {
  std::vector<GameObject*> roots;
  for (GameObject* r : templateRoots) {
    // A root listed twice is adopted once, because m_Live is already set the second time.
    if (!r || r->isDestroyed() || r->m_Live || r->transform().parent()) continue;
    std::vector<GameObject*> all;
    setLive(*r, true, all);
    for (GameObject* o : all) o->m_Live = true;
    removeTemplateRoot(r);
    addRoot(r);
    roots.push_back(r);
  }
  for (GameObject* r : roots)
    if (!r->isDestroyed()) refreshActive(*r, true);
}

// ---------------------------------------------------------------- routines

coro::suspend_always Routine::promise_type::await_transform(WaitFrame) {
  // runRoutines resumes only when the frame count is greater than this, so a routine started
  // during update does not go on later in the same frame. With until at 0 the time test passes at
  // once.
  frame = Time::frameCount();
  until = 0;
  unscaled = false;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  frame = Time::frameCount();
  unscaled = w.unscaled;
  // The deadline is on the clock that runRoutines compares with: at time 10, a wait of 0.5 ends at
  // 10.5. A wait of 0 still lasts until the next frame, through the frame test.
  until = (w.unscaled ? Time::unscaledTime() : Time::time()) + w.seconds;
  return {};
}

RoutineId World::startRoutine(Component& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return 0;
  const RoutineId id = ++m_NextRoutine;
  m_Routines.push_back({id, Ref<Component>(&owner), h});
  h.resume();  // runs up to its first wait
  // Found again by id, since the first run may start other routines and move the entries. The id
  // is returned even if the routine has already finished; 0 means that there was none to start.
  for (auto& e : m_Routines) {
    if (e.id == id) {
      if (e.handle && e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
      }
      break;
    }
  }
  return id;
}

void World::stopRoutine(RoutineId id) {
  if (id == 0) return;
  for (auto& e : m_Routines) {
    if (e.id == id && e.handle) {
      // A routine stopping itself is destroyed once it suspends.
      if (e.id == m_RunningRoutine) {
        // A coroutine's frame must not be destroyed while it runs, so runRoutines does it after
        // resume returns.
        m_StopRunning = true;
      } else {
        // Only the handle is cleared; runRoutines erases the entry at the end of its pass, so its
        // indices stay valid.
        e.handle.destroy();
        e.handle = {};
      }
    }
  }
}

void World::stopRoutinesOf(const Component& owner) {
  for (auto& e : m_Routines) {
    if (e.handle && e.owner.id() == owner.id()) {
      if (e.id == m_RunningRoutine) {
        m_StopRunning = true;
      } else {
        e.handle.destroy();
        e.handle = {};
      }
    }
  }
}

void World::runRoutines() {
  // Routines started during this pass lie past n and wait for the next one.
  const size_t n = m_Routines.size();
  for (size_t i = 0; i < n; ++i) {
    if (!m_Routines[i].handle) continue;
    Component* owner = m_Routines[i].owner.get();
    // An inactive object ends the routine for good, it does not pause it. Disabling only the
    // component does not, as its own enabled flag is not checked here.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      m_Routines[i].handle.destroy();
      m_Routines[i].handle = {};
      continue;
    }
    Routine::Handle h = m_Routines[i].handle;
    auto& p = h.promise();
    const double now = p.unscaled ? Time::unscaledTime() : Time::time();
    if (Time::frameCount() <= p.frame || now < p.until) continue;
    m_RunningRoutine = m_Routines[i].id;
    m_StopRunning = false;
    h.resume();
    m_RunningRoutine = 0;
    // The vector may have grown while the routine ran; index again.
    if (h.done() || m_StopRunning) {
      h.destroy();
      m_Routines[i].handle = {};
    }
  }
  m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(),
                                  [](const RoutineEntry& e) { return !e.handle; }),
                   m_Routines.end());
}

// ---------------------------------------------------------------- frame

void World::frame(float unscaledDt) {
  Time::beginFrame(unscaledDt);
  flushStarts();

  m_Accumulator += Time::deltaTime();
  const double step = Time::kFixedStep;
  // The small tolerance keeps rounding from delaying a due step. With a step of 0.02, an
  // accumulated 0.01999995 counts as full and leaves -0.00000005, which the clamp after the loop
  // sets to 0.
  while (m_Accumulator + 1e-7 >= step) {
    m_Accumulator -= step;
    Time::setFixed(true);
    const size_t n = m_Active.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = m_Active[i];
      // A component enabled during a fixed step has not started yet; it is passed over until
      // flushStarts has run its start.
      if (c && c->m_Started) c->fixedUpdate();
    }
    for (Subsystem* s : m_Subsystems) s->fixedStep(Time::kFixedStep);
    Time::setFixed(false);
  }
  if (m_Accumulator < 0) m_Accumulator = 0;

  for (Subsystem* s : m_Subsystems) s->preUpdate();
  flushStarts();
  {
    const size_t n = m_Active.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = m_Active[i];
      if (c && c->m_Started) c->update();
    }
  }
  runRoutines();
  for (Subsystem* s : m_Subsystems) s->postUpdate();
  {
    const size_t n = m_Active.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = m_Active[i];
      if (c && c->m_Started) c->lateUpdate();
    }
  }
  for (Subsystem* s : m_Subsystems) s->lateFrame();
  freeGraveyard();
  // Entries move only here, after the frame's loops over m_Active are done.
  compactActive();
  // Content came in lately (its hooks, bodies and joints take their memory over the frame it
  // was made in and the two after): the lists of recycled memory get back their room for play.
  if (m_TopUpFrames > 0) {
    --m_TopUpFrames;
    RecycledPools::topUp();
  }
}

// Closes the holes and keeps the order: [a, null, c] becomes [a, c], and c's stored index goes
// from 2 to 1, which disableComponent relies on.
void World::compactActive() {
  if (!m_ActiveHoles) return;
  size_t w = 0;
  for (size_t r = 0; r < m_Active.size(); ++r) {
    if (Component* c = m_Active[r]) {
      c->m_ActiveIndex = static_cast<int32_t>(w);
      m_Active[w++] = c;
    }
  }
  m_Active.resize(w);
  m_ActiveHoles = false;
}

}  // namespace engine
