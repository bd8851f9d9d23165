#include "engine/physics/physics_system.h"

#include "engine/content/content.h"

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/soft_spring.h"
#include "engine/physics/spring_joint.h"

#include <algorithm>

namespace engine {

PhysicsSystem& PhysicsSystem::instance() { return enginePart<PhysicsSystem>(); }

namespace {
// A scene's "physics" block: layer pairs whose colliders pass through each other.
std::function<void()> readSceneBlock(const Json& ph, LoadContext& ctx) {
  if (!ph.is_object()) ctx.fail("expected an object with \"ignoreLayerCollisions\"");
  Content::rejectUnknownKeys(ctx, ph, {"ignoreLayerCollisions"}, "ignoreLayerCollisions");
  std::vector<std::pair<int, int>> ignored;
  if (ph.contains("ignoreLayerCollisions")) {
    ScopedPath pl(ctx, "ignoreLayerCollisions");
    const Json& pairs = ph["ignoreLayerCollisions"];
    if (!pairs.is_array()) ctx.fail("expected an array of layer pairs [a, b]");
    for (size_t i = 0; i < pairs.size(); ++i) {
      // GCC 12 warns falsely (-Wrestrict) on "[" + std::to_string(i) in an optimised build.
      const std::string index = std::to_string(i);
      ScopedPath pi(ctx, "[" + index + "]");
      const Json& pair = pairs[i];
      auto layer = [](const Json& v) {
        return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31;
      };
      if (!pair.is_array() || pair.size() != 2 || !layer(pair[0]) || !layer(pair[1]))
        ctx.fail("expected a pair of layers [a, b], each 0 to 31");
      ignored.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
  }
  return [ignored] {
    for (const auto& [a, b] : ignored) Physics::ignoreLayerCollision(a, b);
  };
}
}  // namespace

std::unique_ptr<EnginePart> PhysicsSystem::makePart() {
  Content::registerSceneBlock("physics", &readSceneBlock);
  auto* system = new PhysicsSystem();
  World::instance().addSubsystem(system);
  return std::unique_ptr<EnginePart>(system);
}

PhysicsSystem::~PhysicsSystem() {
  onReset();  // nothing may keep pointing into the world that goes with this
  World::instance().removeSubsystem(this);
}

PhysicsSystem::PhysicsSystem() : m_World(std::make_unique<PhysicsWorld>()) {
  // Room for a busy step's trigger deliveries, so play does not grow the lists.
  m_Contacts.reserve(32);
  m_Batch.reserve(32);
  m_NotifyScratch.reserve(64);
  // Hands add a spring joint for each hold and each ball they take: memory for a few figures'
  // worth up front, so not even the first take of a run goes to the heap.
  constexpr size_t kSprings = 8;
  if (Recycled<SpringJoint>::kept() < kSprings)
    Recycled<SpringJoint>::prime(kSprings - Recycled<SpringJoint>::kept());
  if (Recycled<SoftSpring>::kept() < kSprings)
    Recycled<SoftSpring>::prime(kSprings - Recycled<SoftSpring>::kept());
}

void PhysicsSystem::onReset() {
  // Every object is gone by now; a fresh world also brings back the default settings.
  for (Rigidbody* rb : m_Rigidbodies) rb->m_Body = nullptr;
  for (Collider* c : m_Colliders) {
    c->m_Own = nullptr;
    c->m_Registered = false;
  }
  for (Joint* j : m_Joints) {
    j->m_Link = nullptr;
    j->m_Registered = false;
  }
  m_Rigidbodies.clear();
  m_Colliders.clear();
  m_Joints.clear();
  m_Contacts.clear();
  // A world nobody used is as good as new; building one costs a few hundred µs.
  if (m_World->touched()) m_World = std::make_unique<PhysicsWorld>();
  m_World->setQueriesHitTriggers(true);
}

void PhysicsSystem::add(Rigidbody* rb) {
  if (std::find(m_Rigidbodies.begin(), m_Rigidbodies.end(), rb) == m_Rigidbodies.end())
    m_Rigidbodies.push_back(rb);
  m_OrderDirty = true;
}
void PhysicsSystem::remove(Rigidbody* rb) { std::erase(m_Rigidbodies, rb); }
void PhysicsSystem::add(Collider* c) {
  if (c->m_Registered) return;
  c->m_Registered = true;
  m_Colliders.push_back(c);
}
void PhysicsSystem::remove(Collider* c) {
  c->m_Registered = false;
  std::erase(m_Colliders, c);
}
void PhysicsSystem::add(Joint* j) {
  if (j->m_Registered) return;
  j->m_Registered = true;
  m_Joints.push_back(j);
}
void PhysicsSystem::remove(Joint* j) {
  j->m_Registered = false;
  std::erase(m_Joints, j);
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
    if (!rb && r->isActiveAndEnabled() && r->m_Body) rb = r;
  });
  const bool active = object.activeInHierarchy();
  Transform& t = object.transform();
  const glm::vec3 scale = t.lossyScale();
  std::vector<ShapeSpec>& solid = m_SolidScratch;
  solid.clear();
  object.forEachComponent<Collider>([&](Collider* c) {
    c->m_Scale = scale;
    if (!active || !c->isActiveAndEnabled()) {
      if (c->m_Own) c->m_Own->setEnabled(false);
      return;
    }
    ShapeSpec spec = c->shapeSpec(scale);
    spec.user = c;
    if (rb && !c->isTrigger()) {
      if (c->m_Own) {
        m_World->destroyBody(c->m_Own);
        c->m_Own = nullptr;
      }
      solid.push_back(spec);
      return;
    }
    add(c);
    if (!c->m_Own) c->m_Own = m_World->createBody(false);
    PhysicsBody& b = *c->m_Own;
    b.setShapes(std::span<const ShapeSpec>(&spec, 1));
    b.setTrigger(c->isTrigger());
    b.setLayer(object.layer());
    if (rb) {
      // A trigger on a moving body rides along with it.
      b.setType(BodyType::Kinematic);
      b.follow(rb->m_Body, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    } else {
      b.setType(BodyType::Static);
      b.follow(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
      b.setPose(t.position(), t.rotation());
      c->m_Synced = chainSignature(t);
    }
    b.setEnabled(true);
  });
  if (rb) {
    rb->m_Body->setShapes(solid);
    rb->m_Scale = scale;
  }
}

void PhysicsSystem::syncBeforeStep() {
  // Moves made by game code since the last step: a changed chain signature means the object
  // or one of its parents was touched.
  for (size_t i = 0; i < m_Rigidbodies.size(); ++i) {
    Rigidbody* rb = m_Rigidbodies[i];
    PhysicsBody* b = rb->m_Body;
    if (!b || !b->enabled()) continue;
    GameObject& o = *rb->gameObject();
    if (o.layer() != b->layer()) b->setLayer(o.layer());
    int depth = 0;
    uint64_t sig = chainSignature(o.transform(), &depth);
    if (depth != rb->m_Depth) {
      rb->m_Depth = depth;
      m_OrderDirty = true;
    }
    if (sig == rb->m_Synced) continue;
    Transform& t = o.transform();
    if (t.lossyScale() != rb->m_Scale) refreshColliders(o);
    b->setPose(t.position(), t.rotation());
    rb->m_Synced = sig;
  }
  for (size_t i = 0; i < m_Colliders.size(); ++i) {
    Collider* c = m_Colliders[i];
    PhysicsBody* b = c->m_Own;
    if (!b || !b->enabled()) continue;
    GameObject& o = *c->gameObject();
    if (o.layer() != b->layer()) b->setLayer(o.layer());
    if (b->leader()) continue;
    uint64_t sig = chainSignature(o.transform());
    if (sig == c->m_Synced) continue;
    Transform& t = o.transform();
    if (t.lossyScale() != c->m_Scale) refreshColliders(o);
    b->setPose(t.position(), t.rotation());
    c->m_Synced = sig;
  }
  for (size_t i = 0; i < m_Joints.size(); ++i) m_Joints[i]->prepare();
}

void PhysicsSystem::writeBack() {
  if (m_OrderDirty) {
    // A stable insertion sort: the same order std::stable_sort gives, without the buffer it
    // takes from the heap (a figure that lets go changes the depths in play).
    for (size_t i = 1; i < m_Rigidbodies.size(); ++i)
      for (size_t k = i; k > 0 && m_Rigidbodies[k]->m_Depth < m_Rigidbodies[k - 1]->m_Depth; --k)
        std::swap(m_Rigidbodies[k], m_Rigidbodies[k - 1]);
    m_OrderDirty = false;
  }
  // Parents first: writing a parent moves its children, which are then set where they belong.
  for (Rigidbody* rb : m_Rigidbodies) {
    PhysicsBody* b = rb->m_Body;
    if (b && b->enabled() && b->type() == BodyType::Dynamic)
      rb->transform().setPositionAndRotation(b->position(), b->rotation());
  }
  for (Rigidbody* rb : m_Rigidbodies)
    if (rb->m_Body && rb->m_Body->enabled()) rb->m_Synced = chainSignature(rb->transform());
}

void PhysicsSystem::deliverTriggers() {
  if (m_World->triggerEnters().empty() && m_World->triggerExits().empty()) return;
  m_Contacts.clear();
  for (const TriggerContact& e : m_World->triggerEnters())
    m_Contacts.push_back(
        Contact{colliderOf(e.trigger, 0), colliderOf(e.other, e.otherShape), true});
  for (const TriggerContact& e : m_World->triggerExits())
    m_Contacts.push_back(
        Contact{colliderOf(e.trigger, 0), colliderOf(e.other, e.otherShape), false});

  // Handlers may destroy anything, these colliders included; every call re-checks. The lists
  // are the system's own (this runs every step); a handler that steps the world again appends
  // behind the current entries and reads by index, so nothing it does disturbs this pass.
  auto notify = [this](const Ref<Collider>& on, const Ref<Collider>& arg, bool enter) {
    Collider* self = on.get();
    if (!self || !arg) return;
    const size_t base = m_NotifyScratch.size();
    for (const auto& c : self->gameObject()->components()) m_NotifyScratch.emplace_back(c.get());
    for (size_t i = base; i < m_NotifyScratch.size(); ++i) {
      Component* c = m_NotifyScratch[i].get();
      Collider* a = arg.get();
      if (!c || !a) continue;
      if (enter) {
        c->onTriggerEnter(*a);
      } else {
        c->onTriggerExit(*a);
      }
    }
    m_NotifyScratch.erase(m_NotifyScratch.begin() + static_cast<std::ptrdiff_t>(base),
                          m_NotifyScratch.end());
  };
  const size_t first = m_Batch.size();
  m_Batch.insert(m_Batch.end(), m_Contacts.begin(), m_Contacts.end());
  m_Contacts.clear();
  const size_t last = m_Batch.size();
  for (size_t i = first; i < last; ++i) {
    const Contact c = m_Batch[i];
    notify(c.trigger, c.other, c.enter);
    notify(c.other, c.trigger, c.enter);
  }
  m_Batch.erase(m_Batch.begin() + static_cast<std::ptrdiff_t>(first), m_Batch.end());
}

void PhysicsSystem::fixedStep(float dt) {
  syncBeforeStep();
  m_World->step(dt);
  writeBack();
  deliverTriggers();
}

}  // namespace engine
