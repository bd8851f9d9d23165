#include "engine/physics/soft_spring.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine {

SoftSpring::SoftSpring(PhysicsWorld& world, PhysicsBody& body, PhysicsBody* connected)
    : PhysicsJoint(world, &body, connected) {
  btRigidBody* a = body.bulletRigidBody();
  btRigidBody* b = connected ? connected->bulletRigidBody() : nullptr;
  if (!a || (connected && !b)) return;  // only simulated bodies can be pulled
  connectedAnchor_ = connected ? glm::vec3(0.0f) : body.position();
  if (b) {
    p2p_ = std::make_unique<btPoint2PointConstraint>(*a, *b, btVector3(0, 0, 0), btVector3(0, 0, 0));
  } else {
    p2p_ = std::make_unique<btPoint2PointConstraint>(*a, btVector3(0, 0, 0));
  }
  p2p_->m_setting.m_impulseClamp = 0.0f;
  p2p_->setOverrideNumSolverIterations(kSolverIterations);
  p2p_->setEnabled(false);  // prepare() decides before the first step
}

SoftSpring::~SoftSpring() = default;

btTypedConstraint* SoftSpring::constraint() const { return p2p_.get(); }

void SoftSpring::detach() {
  p2p_.reset();
  pulling_ = false;
}

glm::vec3 SoftSpring::anchorWorld() const {
  if (!body_) return glm::vec3(0.0f);
  return body_->position() + body_->rotation() * anchor_;
}

glm::vec3 SoftSpring::connectedAnchorWorld() const {
  if (!connected_) return connectedAnchor_;
  return connected_->position() + connected_->rotation() * connectedAnchor_;
}

// The implicit spring: an impulse λ = h·(k·e − (h·k + c)·v') on the next velocity v'
// equals a constraint row with ERP = h·k/(h·k + c) and CFM = m/(h·(h·k + c)), m the
// effective mass. Bullet's Gauss-Seidel row update λ ← R − CFM·λ only converges for
// CFM < 1 (slowly near 1), so a softer row keeps CFM at kMaxCfm and scales its
// position and velocity terms by s = (1 + kMaxCfm)/(1 + CFM): the same fixed point.
void SoftSpring::prepare(float h) {
  if (!p2p_ || !body_) return;
  btRigidBody* a = body_->bulletRigidBody();
  btRigidBody* b = connected_ ? connected_->bulletRigidBody() : nullptr;

  btVector3 pivotA = bt::vec(body_->ownerToBody(anchor_));
  btVector3 pA = a->getCenterOfMassTransform() * pivotA;
  btVector3 pB = b ? b->getCenterOfMassTransform() * bt::vec(connected_->ownerToBody(connectedAnchor_))
                   : bt::vec(connectedAnchor_);
  btVector3 d = pA - pB;
  float dist = d.length();
  float lo = std::max(0.0f, settings_.minDistance);
  float hi = std::max(lo, settings_.maxDistance);
  float tol = std::max(0.0f, settings_.tolerance);

  // Outside the band the spring pulls; it lets go only once the anchors are back inside by
  // more than the tolerance, so a narrow band (or none) never chatters on and off.
  if (dist > hi || dist < lo) {
    pulling_ = true;
  } else if (dist > lo + tol && dist < hi - tol) {
    pulling_ = false;
  }

  float invMass = a->getInvMass() + (b ? b->getInvMass() : 0.0f);
  float k = std::max(0.0f, settings_.spring);
  float c = std::max(0.0f, settings_.damper);
  if (!pulling_ || invMass <= 0.0f || h * k + c <= 0.0f) {
    p2p_->setEnabled(false);
    return;
  }

  // Pull toward the nearest point of the band around the connected anchor.
  float r = std::clamp(dist, lo, hi);
  btVector3 dir = dist > 1e-6f ? d / dist : btVector3(0, 1, 0);
  btVector3 target = pB + dir * r;
  p2p_->setPivotA(pivotA);
  p2p_->setPivotB(b ? b->getCenterOfMassTransform().invXform(target) : target);

  float m = 1.0f / invMass;
  float erp = h * k / (h * k + c);
  float cfm = m / (h * (h * k + c));
  float damping = 1.0f;
  if (cfm > kMaxCfm) {
    float s = (1.0f + kMaxCfm) / (1.0f + cfm);
    erp *= s;
    damping = s;
    cfm = kMaxCfm;
  }
  p2p_->setParam(BT_CONSTRAINT_ERP, erp);
  p2p_->setParam(BT_CONSTRAINT_CFM, cfm);
  p2p_->m_setting.m_damping = damping;
  p2p_->setEnabled(true);
}

void SoftSpring::debugDraw(std::vector<DebugLine>& out) const {
  if (!body_) return;
  out.push_back(DebugLine{anchorWorld(), connectedAnchorWorld(),
                          pulling_ ? glm::vec4(1.0f, 0.3f, 0.3f, 1.0f) : glm::vec4(0.6f, 0.3f, 0.3f, 1.0f)});
}

}  // namespace engine
