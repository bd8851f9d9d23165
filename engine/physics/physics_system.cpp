#include "engine/physics/physics_system.h"

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/soft_spring.h"
#include "engine/physics/spring_joint.h"

#include <algorithm>

namespace engine {

PhysicsSystem& PhysicsSystem::instance() { return enginePart<PhysicsSystem>(); }

std::unique_ptr<EnginePart> PhysicsSystem::makePart() {
  auto* system = new PhysicsSystem();
  World::instance().addSubsystem(system);
  return std::unique_ptr<EnginePart>(system);
}

PhysicsSystem::~PhysicsSystem() {
  onReset();  // nothing may keep pointing into the world that goes with this
  World::instance().removeSubsystem(this);
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {
  // Room for a busy step's trigger deliveries, so play does not grow the lists.
  contacts_.reserve(32);
  batch_.reserve(32);
  notifyScratch_.reserve(64);
  // Hands add a spring joint for each hold and each ball they take: memory for a few figures'
  // worth up front, so not even the first take of a run goes to the heap.
  constexpr size_t kSprings = 8;
  if (Recycled<SpringJoint>::kept() < kSprings) Recycled<SpringJoint>::prime(kSprings - Recycled<SpringJoint>::kept());
  if (Recycled<SoftSpring>::kept() < kSprings) Recycled<SoftSpring>::prime(kSprings - Recycled<SoftSpring>::kept());
}

void PhysicsSystem::onReset() {
  // Every object is gone by now; a fresh world also brings back the default settings.
  for (Rigidbody* rb : rigidbodies_) rb->body_ = nullptr;
  for (Collider* c : colliders_) {
    c->own_ = nullptr;
    c->registered_ = false;
  }
  for (Joint* j : joints_) {
    j->link_ = nullptr;
    j->registered_ = false;
  }
  rigidbodies_.clear();
  colliders_.clear();
  joints_.clear();
  contacts_.clear();
  // A world nobody used is as good as new; building one costs a few hundred µs.
  if (world_->touched()) world_ = std::make_unique<PhysicsWorld>();
  world_->setQueriesHitTriggers(true);
}

void PhysicsSystem::add(Rigidbody* rb) {
  if (std::find(rigidbodies_.begin(), rigidbodies_.end(), rb) == rigidbodies_.end()) rigidbodies_.push_back(rb);
  orderDirty_ = true;
}
void PhysicsSystem::remove(Rigidbody* rb) { std::erase(rigidbodies_, rb); }
void PhysicsSystem::add(Collider* c) {
  if (c->registered_) return;
  c->registered_ = true;
  colliders_.push_back(c);
}
void PhysicsSystem::remove(Collider* c) {
  c->registered_ = false;
  std::erase(colliders_, c);
}
void PhysicsSystem::add(Joint* j) {
  if (j->registered_) return;
  j->registered_ = true;
  joints_.push_back(j);
}
void PhysicsSystem::remove(Joint* j) {
  j->registered_ = false;
  std::erase(joints_, j);
}

uint64_t PhysicsSystem::chainSignature(const Transform& t, int* depth) {
  uint64_t h = 1469598103934665603ull;
  int d = 0;
  for (const Transform* p = &t; p; p = p->parent()) {
    h = (h ^ p->changeCount()) * 1099511628211ull;
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))) * 1099511628211ull;
    ++d;
  }
  if (depth) *depth = d;
  return h;
}

Collider* PhysicsSystem::colliderOf(const PhysicsBody* body, int shape) {
  return body ? static_cast<Collider*>(body->shapeUser(shape)) : nullptr;
}

void PhysicsSystem::refreshColliders(GameObject& object) {
  // Lookups without lists and a solid-shape list that keeps its room: an object switched on
  // in play (a basket's net after a score) costs no heap here.
  Rigidbody* rb = nullptr;
  object.forEachComponent<Rigidbody>([&](Rigidbody* r) {
    if (!rb && r->isActiveAndEnabled() && r->body_) rb = r;
  });
  const bool active = object.activeInHierarchy();
  Transform& t = object.transform();
  const glm::vec3 scale = t.lossyScale();
  std::vector<ShapeSpec>& solid = solidScratch_;
  solid.clear();
  object.forEachComponent<Collider>([&](Collider* c) {
    c->scale_ = scale;
    if (!active || !c->isActiveAndEnabled()) {
      if (c->own_) c->own_->setEnabled(false);
      return;
    }
    ShapeSpec spec = c->shapeSpec(scale);
    spec.user = c;
    if (rb && !c->isTrigger()) {
      if (c->own_) {
        world_->destroyBody(c->own_);
        c->own_ = nullptr;
      }
      solid.push_back(spec);
      return;
    }
    add(c);
    if (!c->own_) c->own_ = world_->createBody(false);
    PhysicsBody& b = *c->own_;
    b.setShapes(std::span<const ShapeSpec>(&spec, 1));
    b.setTrigger(c->isTrigger());
    b.setLayer(object.layer());
    if (rb) {
      // A trigger on a moving body rides along with it.
      b.setType(BodyType::Kinematic);
      b.follow(rb->body_, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    } else {
      b.setType(BodyType::Static);
      b.follow(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
      b.setPose(t.position(), t.rotation());
      c->synced_ = chainSignature(t);
    }
    b.setEnabled(true);
  });
  if (rb) {
    rb->body_->setShapes(solid);
    rb->scale_ = scale;
  }
}

void PhysicsSystem::syncBeforeStep() {
  // Moves made by game code since the last step: a changed chain signature means the object
  // or one of its parents was touched.
  for (size_t i = 0; i < rigidbodies_.size(); ++i) {
    Rigidbody* rb = rigidbodies_[i];
    PhysicsBody* b = rb->body_;
    if (!b || !b->enabled()) continue;
    GameObject& o = *rb->gameObject();
    if (o.layer() != b->layer()) b->setLayer(o.layer());
    int depth = 0;
    uint64_t sig = chainSignature(o.transform(), &depth);
    if (depth != rb->depth_) {
      rb->depth_ = depth;
      orderDirty_ = true;
    }
    if (sig == rb->synced_) continue;
    Transform& t = o.transform();
    if (t.lossyScale() != rb->scale_) refreshColliders(o);
    b->setPose(t.position(), t.rotation());
    rb->synced_ = sig;
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    PhysicsBody* b = c->own_;
    if (!b || !b->enabled()) continue;
    GameObject& o = *c->gameObject();
    if (o.layer() != b->layer()) b->setLayer(o.layer());
    if (b->leader()) continue;
    uint64_t sig = chainSignature(o.transform());
    if (sig == c->synced_) continue;
    Transform& t = o.transform();
    if (t.lossyScale() != c->scale_) refreshColliders(o);
    b->setPose(t.position(), t.rotation());
    c->synced_ = sig;
  }
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->prepare();
}

void PhysicsSystem::writeBack() {
  if (orderDirty_) {
    // A stable insertion sort: the same order std::stable_sort gives, without the buffer it
    // takes from the heap (a figure that lets go changes the depths in play).
    for (size_t i = 1; i < rigidbodies_.size(); ++i)
      for (size_t k = i; k > 0 && rigidbodies_[k]->depth_ < rigidbodies_[k - 1]->depth_; --k)
        std::swap(rigidbodies_[k], rigidbodies_[k - 1]);
    orderDirty_ = false;
  }
  // Parents first: writing a parent moves its children, which are then set where they belong.
  for (Rigidbody* rb : rigidbodies_) {
    PhysicsBody* b = rb->body_;
    if (b && b->enabled() && b->type() == BodyType::Dynamic)
      rb->transform().setPositionAndRotation(b->position(), b->rotation());
  }
  for (Rigidbody* rb : rigidbodies_)
    if (rb->body_ && rb->body_->enabled()) rb->synced_ = chainSignature(rb->transform());
}

void PhysicsSystem::deliverTriggers() {
  if (world_->triggerEnters().empty() && world_->triggerExits().empty()) return;
  contacts_.clear();
  for (const TriggerContact& e : world_->triggerEnters())
    contacts_.push_back(Contact{colliderOf(e.trigger, 0), colliderOf(e.other, e.otherShape), true});
  for (const TriggerContact& e : world_->triggerExits())
    contacts_.push_back(Contact{colliderOf(e.trigger, 0), colliderOf(e.other, e.otherShape), false});

  // Handlers may destroy anything, these colliders included; every call re-checks. The lists
  // are the system's own (this runs every step); a handler that steps the world again appends
  // behind the current entries and reads by index, so nothing it does disturbs this pass.
  auto notify = [this](const Ref<Collider>& on, const Ref<Collider>& arg, bool enter) {
    Collider* self = on.get();
    if (!self || !arg) return;
    const size_t base = notifyScratch_.size();
    for (const auto& c : self->gameObject()->components()) notifyScratch_.emplace_back(c.get());
    for (size_t i = base; i < notifyScratch_.size(); ++i) {
      Component* c = notifyScratch_[i].get();
      Collider* a = arg.get();
      if (!c || !a) continue;
      if (enter) {
        c->onTriggerEnter(*a);
      } else {
        c->onTriggerExit(*a);
      }
    }
    notifyScratch_.erase(notifyScratch_.begin() + static_cast<std::ptrdiff_t>(base), notifyScratch_.end());
  };
  const size_t first = batch_.size();
  batch_.insert(batch_.end(), contacts_.begin(), contacts_.end());
  contacts_.clear();
  const size_t last = batch_.size();
  for (size_t i = first; i < last; ++i) {
    const Contact c = batch_[i];
    notify(c.trigger, c.other, c.enter);
    notify(c.other, c.trigger, c.enter);
  }
  batch_.erase(batch_.begin() + static_cast<std::ptrdiff_t>(first), batch_.end());
}

void PhysicsSystem::fixedStep(float dt) {
  syncBeforeStep();
  world_->step(dt);
  writeBack();
  deliverTriggers();
}

}  // namespace engine
