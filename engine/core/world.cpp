#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace engine {

uint64_t World::nextAssetGeneration() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}


World& World::instance() { return enginePart<World>(); }

std::unique_ptr<EnginePart> World::makeWorld() { return std::unique_ptr<EnginePart>(new World()); }

// The engine resets the world before it drops the parts the hooks use; what is left by then
// (nothing, normally) goes the same way.
World::~World() { reset(); }

void World::addSubsystem(Subsystem* s) {
  if (std::find(subsystems_.begin(), subsystems_.end(), s) != subsystems_.end()) return;
  subsystems_.push_back(s);
  std::stable_sort(subsystems_.begin(), subsystems_.end(),
                   [](const Subsystem* a, const Subsystem* b) { return a->slot() < b->slot(); });
}

void World::removeSubsystem(Subsystem* s) {
  subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

void World::addRoot(GameObject* o) {
  if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void World::removeRoot(GameObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

void World::addTemplateRoot(GameObject* o) {
  if (std::find(templateRoots_.begin(), templateRoots_.end(), o) == templateRoots_.end()) templateRoots_.push_back(o);
}

void World::removeTemplateRoot(GameObject* o) {
  templateRoots_.erase(std::remove(templateRoots_.begin(), templateRoots_.end(), o), templateRoots_.end());
}

// ---------------------------------------------------------------- activation

void World::refreshActive(GameObject& root, bool all) {
  // Update the flags of the whole subtree first, then run the hooks of the objects whose state
  // changed, parent first. Hooks may change the hierarchy again (and come back here); each
  // transition re-checks. Every depth of that recursion has lists of its own that keep their
  // room, so switching an object on or off in play costs no heap.
  if (refreshScratch_.size() <= refreshDepth_) refreshScratch_.push_back(std::make_unique<RefreshScratch>());
  RefreshScratch& scratch = *refreshScratch_[refreshDepth_];
  struct Depth {
    size_t& depth;
    explicit Depth(size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(refreshDepth_);
  std::vector<Ref<GameObject>>& changed = scratch.changed;
  std::vector<bool>& stoppedNow = scratch.stoppedNow;  // became inactive in this call
  auto& stack = scratch.stack;
  std::vector<Ref<Component>>& comps = scratch.comps;
  changed.clear();
  stoppedNow.clear();
  comps.clear();
  stack.clear();
  const Transform* parent = root.transform().parent();
  stack.push_back({&root, parent ? parent->gameObject()->activeInHierarchy_ : true});
  while (!stack.empty()) {
    auto [o, parentActive] = stack.back();
    stack.pop_back();
    const bool now = parentActive && o->activeSelf_;
    if (now != o->activeInHierarchy_ || all) {
      if (now != o->activeInHierarchy_) stoppedNow.push_back(!now);
      else stoppedNow.push_back(false);
      o->activeInHierarchy_ = now;
      changed.emplace_back(o);
    }
    const auto& kids = o->transform().children();
    for (size_t i = kids.size(); i-- > 0;) stack.emplace_back(kids[i]->gameObject(), now);
  }
  if (!root.live_) return;
  for (size_t i = 0; i < changed.size(); ++i) {
    GameObject* o = changed[i].get();
    if (!o) continue;
    if (stoppedNow[i])
      for (auto& c : o->components_) stopRoutinesOf(*c);
    for (auto& c : o->components_) comps.emplace_back(c.get());
  }
  for (auto& ref : comps)
    if (Component* c = ref.get()) componentTransition(*c);
}

void World::componentTransition(Component& c) {
  GameObject* o = c.object_;
  if (!o || c.isDestroyed() || &c == o->transform_ || !o->live_) return;
  if (o->activeInHierarchy() && !c.awoken_) {
    c.awoken_ = true;
    c.awake();
    if (c.isDestroyed()) return;
  }
  const bool want = o->activeInHierarchy() && c.enabled_;
  if (want && !c.enabledState_) enableComponent(c);
  else if (!want && c.enabledState_) disableComponent(c);
}

void World::enableComponent(Component& c) {
  c.enabledState_ = true;
  c.activeIndex_ = static_cast<int32_t>(active_.size());
  active_.push_back(&c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
  }
  c.onEnable();
}

void World::disableComponent(Component& c) {
  c.enabledState_ = false;
  if (c.activeIndex_ >= 0) {
    active_[static_cast<size_t>(c.activeIndex_)] = nullptr;
    activeHoles_ = true;
    c.activeIndex_ = -1;
  }
  c.onDisable();
}

void World::flushStarts() {
  // Starts may enable further components; give them their start in the same pass.
  // The two lists trade places each round and keep their room.
  std::vector<Ref<Component>>& batch = startBatch_;
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    batch.clear();
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      if (!c->enabledState_) continue;  // queued again on its next onEnable
      c->started_ = true;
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
    for (auto& c : o->components_) comps.emplace_back(c.get());
  for (GameObject* o : list) o->activeInHierarchy_ = false;
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    stopRoutinesOf(*c);
    if (c->enabledState_) disableComponent(*c);
  }
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (c && c->awoken_ && !c->destroyHookRun_) {
      c->destroyHookRun_ = true;
      c->onDestroy();
    }
  }
  for (GameObject* o : list)
    for (Subsystem* s : subsystems_) s->onDestroyObject(*o);
  for (GameObject* o : list) {
    o->markDestroyed();
    for (auto& c : o->components_) c->markDestroyed();
  }
  Transform& t = root.transform();
  if (t.parent()) t.detachFromParent();
  else if (root.live_) removeRoot(&root);
  else removeTemplateRoot(&root);
  for (GameObject* o : list) {
    o->transform_->children_.clear();
    o->transform_->parent_ = nullptr;
    graveyardObjects_.emplace_back(o);
  }
  if (immediate) {
    // Free exactly these objects now.
    for (GameObject* o : list) {
      for (auto& g : graveyardObjects_)
        if (g.get() == o) g.reset();
    }
    graveyardObjects_.erase(std::remove(graveyardObjects_.begin(), graveyardObjects_.end(), nullptr),
                            graveyardObjects_.end());
  }
}

void World::destroyComponent(Component& c, bool immediate) {
  if (c.isDestroyed()) return;
  GameObject* o = c.object_;
  stopRoutinesOf(c);
  if (c.enabledState_) disableComponent(c);
  if (c.awoken_ && !c.destroyHookRun_) {
    c.destroyHookRun_ = true;
    c.onDestroy();
  }
  c.markDestroyed();
  if (!o) return;
  auto& v = o->components_;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].get() == &c) {
      std::unique_ptr<Component> owned = std::move(v[i]);
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      if (!immediate) graveyardComponents_.push_back(std::move(owned));
      break;
    }
  }
}

void World::freeGraveyard() {
  graveyardComponents_.clear();
  graveyardObjects_.clear();
}

// ---------------------------------------------------------------- scene

void World::keepAcrossLoads(GameObject* object) {
  if (!object) return;
  if (object->transform().parent()) object->transform().setParent(nullptr, true);
  object->keepAcrossLoads_ = true;
}

void World::unloadScene() {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->keepAcrossLoads_) doomed.push_back(r);
  for (GameObject* r : doomed) destroyObject(*r, false);
  freeGraveyard();
}

void World::reset() {
  std::vector<GameObject*> doomed = roots_;
  for (GameObject* r : doomed) destroyObject(*r, false);
  doomed = templateRoots_;
  for (GameObject* r : doomed) destroyObject(*r, false);
  freeGraveyard();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  pendingStart_.clear();
  active_.clear();
  activeHoles_ = false;
  assets_.clear();
  assetGeneration_ = nextAssetGeneration();
  accumulator_ = 0;
  Time::reset();
  for (Subsystem* s : subsystems_) s->onReset();
}

GameObject* World::findObject(std::string_view name) const {
  GameObject* found = nullptr;
  for (GameObject* r : roots_) {
    r->visit(false, [&](const GameObject& o) {
      if (o.name() == name) found = const_cast<GameObject*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

void World::addAsset(std::shared_ptr<Asset> asset) {
  if (asset) assets_.push_back(std::move(asset));
}

// ---------------------------------------------------------------- instantiate

namespace {
GameObject* cloneTree(const GameObject& src, Transform* parent, RefMap& map, std::vector<Component*>& made) {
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

GameObject* World::copyTemplate(const GameObject& source, Transform* parent) {
  if (source.isDestroyed() || (parent && parent->gameObject()->live_)) return nullptr;
  RefMap map;
  std::vector<Component*> made;
  GameObject* copy = cloneTree(source, parent, map, made);
  for (Component* c : made) remapFields(*c, map);
  return copy;
}

GameObject* World::instantiate(const GameObject& source, Transform* parent, bool active) {
  if (source.isDestroyed()) return nullptr;
  RefMap map;
  std::vector<Component*> made;
  GameObject* copy = cloneTree(source, nullptr, map, made);
  for (Component* c : made) remapFields(*c, map);
  if (!active) copy->activeSelf_ = false;
  const bool live = parent ? parent->gameObject()->live_ : true;
  removeTemplateRoot(copy);
  if (live) {
    std::vector<GameObject*> all;
    setLive(*copy, true, all);
    for (GameObject* o : all) o->live_ = true;
  }
  Transform& t = copy->transform();
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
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
    if (!r || r->isDestroyed() || r->live_ || r->transform().parent()) continue;
    std::vector<GameObject*> all;
    setLive(*r, true, all);
    for (GameObject* o : all) o->live_ = true;
    removeTemplateRoot(r);
    addRoot(r);
    roots.push_back(r);
  }
  for (GameObject* r : roots)
    if (!r->isDestroyed()) refreshActive(*r, true);
}

// ---------------------------------------------------------------- routines

coro::suspend_always Routine::promise_type::await_transform(WaitFrame) {
  frame = Time::frameCount();
  until = 0;
  unscaled = false;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  frame = Time::frameCount();
  unscaled = w.unscaled;
  until = (w.unscaled ? Time::unscaledTime() : Time::time()) + w.seconds;
  return {};
}

RoutineId World::startRoutine(Component& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return 0;
  const RoutineId id = ++nextRoutine_;
  routines_.push_back({id, Ref<Component>(&owner), h});
  h.resume();  // runs up to its first wait
  for (auto& e : routines_) {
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
  for (auto& e : routines_) {
    if (e.id == id && e.handle) {
      // A routine stopping itself is destroyed once it suspends.
      if (e.id == runningRoutine_) {
        stopRunning_ = true;
      } else {
        e.handle.destroy();
        e.handle = {};
      }
    }
  }
}

void World::stopRoutinesOf(const Component& owner) {
  for (auto& e : routines_) {
    if (e.handle && e.owner.id() == owner.id()) {
      if (e.id == runningRoutine_) {
        stopRunning_ = true;
      } else {
        e.handle.destroy();
        e.handle = {};
      }
    }
  }
}

void World::runRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!routines_[i].handle) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      routines_[i].handle.destroy();
      routines_[i].handle = {};
      continue;
    }
    Routine::Handle h = routines_[i].handle;
    auto& p = h.promise();
    const double now = p.unscaled ? Time::unscaledTime() : Time::time();
    if (Time::frameCount() <= p.frame || now < p.until) continue;
    runningRoutine_ = routines_[i].id;
    stopRunning_ = false;
    h.resume();
    runningRoutine_ = 0;
    // The vector may have grown while the routine ran; index again.
    if (h.done() || stopRunning_) {
      h.destroy();
      routines_[i].handle = {};
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                  routines_.end());
}

// ---------------------------------------------------------------- frame

void World::frame(float unscaledDt) {
  Time::beginFrame(unscaledDt);
  flushStarts();

  accumulator_ += Time::deltaTime();
  const double step = Time::kFixedStep;
  while (accumulator_ + 1e-7 >= step) {
    accumulator_ -= step;
    Time::setFixed(true);
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = active_[i];
      if (c && c->started_) c->fixedUpdate();
    }
    for (Subsystem* s : subsystems_) s->fixedStep(Time::kFixedStep);
    Time::setFixed(false);
  }
  if (accumulator_ < 0) accumulator_ = 0;

  for (Subsystem* s : subsystems_) s->preUpdate();
  flushStarts();
  {
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = active_[i];
      if (c && c->started_) c->update();
    }
  }
  runRoutines();
  for (Subsystem* s : subsystems_) s->postUpdate();
  {
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = active_[i];
      if (c && c->started_) c->lateUpdate();
    }
  }
  for (Subsystem* s : subsystems_) s->lateFrame();
  freeGraveyard();
  compactActive();
}

void World::compactActive() {
  if (!activeHoles_) return;
  size_t w = 0;
  for (size_t r = 0; r < active_.size(); ++r) {
    if (Component* c = active_[r]) {
      c->activeIndex_ = static_cast<int32_t>(w);
      active_[w++] = c;
    }
  }
  active_.resize(w);
  activeHoles_ = false;
}

}  // namespace engine
