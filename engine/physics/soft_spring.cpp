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
  m_ConnectedAnchor = connected ? glm::vec3(0.0f) : body.position();
  if (b) {
    m_P2p =
        std::make_unique<btPoint2PointConstraint>(*a, *b, btVector3(0, 0, 0), btVector3(0, 0, 0));
  } else {
    m_P2p = std::make_unique<btPoint2PointConstraint>(*a, btVector3(0, 0, 0));
  }
  m_P2p->m_setting.m_impulseClamp = 0.0f;
  m_P2p->setOverrideNumSolverIterations(kSolverIterations);
  m_P2p->setEnabled(false);  // prepare() decides before the first step
}

SoftSpring::~SoftSpring() = default;

btTypedConstraint* SoftSpring::constraint() const { return m_P2p.get(); }

void SoftSpring::detach() {
  m_P2p.reset();
  m_Pulling = false;
}

glm::vec3 SoftSpring::anchorWorld() const {
  if (!m_Body) return glm::vec3(0.0f);
  return m_Body->position() + m_Body->rotation() * m_Anchor;
}

glm::vec3 SoftSpring::connectedAnchorWorld() const {
  if (!m_Connected) return m_ConnectedAnchor;
  return m_Connected->position() + m_Connected->rotation() * m_ConnectedAnchor;
}

// The implicit spring: an impulse λ = h·(k·e − (h·k + c)·v') on the next velocity v'
// equals a constraint row with ERP = h·k/(h·k + c) and CFM = m/(h·(h·k + c)), m the
// effective mass. Bullet's Gauss-Seidel row update λ ← R − CFM·λ only converges for
// CFM < 1 (slowly near 1), so a softer row keeps CFM at kMaxCfm and scales its
// position and velocity terms by s = (1 + kMaxCfm)/(1 + CFM): the same fixed point.
void SoftSpring::prepare(float h) {
  if (!m_P2p || !m_Body) return;
  btRigidBody* a = m_Body->bulletRigidBody();
  btRigidBody* b = m_Connected ? m_Connected->bulletRigidBody() : nullptr;

  btVector3 pivotA = bt::vec(m_Body->ownerToBody(m_Anchor));
  btVector3 pA = a->getCenterOfMassTransform() * pivotA;
  btVector3 pB =
      b ? b->getCenterOfMassTransform() * bt::vec(m_Connected->ownerToBody(m_ConnectedAnchor))
        : bt::vec(m_ConnectedAnchor);
  btVector3 d = pA - pB;
  float dist = d.length();
  float lo = std::max(0.0f, m_Settings.minDistance);
  float hi = std::max(lo, m_Settings.maxDistance);
  float tol = std::max(0.0f, m_Settings.tolerance);

  // Outside the band the spring pulls; it lets go only once the anchors are back inside by
  // more than the tolerance, so a narrow band (or none) never chatters on and off.
  if (dist > hi || dist < lo) {
    m_Pulling = true;
  } else if (dist > lo + tol && dist < hi - tol) {
    m_Pulling = false;
  }

  float invMass = a->getInvMass() + (b ? b->getInvMass() : 0.0f);
  float k = std::max(0.0f, m_Settings.spring);
  float c = std::max(0.0f, m_Settings.damper);
  if (!m_Pulling || invMass <= 0.0f || h * k + c <= 0.0f) {
    m_P2p->setEnabled(false);
    return;
  }

  // Pull toward the nearest point of the band around the connected anchor.
  float r = std::clamp(dist, lo, hi);
  btVector3 dir = dist > 1e-6f ? d / dist : btVector3(0, 1, 0);
  btVector3 target = pB + dir * r;
  m_P2p->setPivotA(pivotA);
  m_P2p->setPivotB(b ? b->getCenterOfMassTransform().invXform(target) : target);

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
  m_P2p->setParam(BT_CONSTRAINT_ERP, erp);
  m_P2p->setParam(BT_CONSTRAINT_CFM, cfm);
  m_P2p->m_setting.m_damping = damping;
  m_P2p->setEnabled(true);
}

void SoftSpring::debugDraw(std::vector<DebugLine>& out) const {
  if (!m_Body) return;
  out.push_back(
      DebugLine{anchorWorld(), connectedAnchorWorld(),
                m_Pulling ? glm::vec4(1.0f, 0.3f, 0.3f, 1.0f) : glm::vec4(0.6f, 0.3f, 0.3f, 1.0f)});
}

}  // namespace engine
