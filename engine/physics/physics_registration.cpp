// The physics module's component types: bodies, colliders and joints. Their names and fields are
// defined here, and each type is listed once, in registerPhysicsTypes.
#include "engine/physics/physics_registration.h"

#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/spring_joint.h"

namespace engine {

// Ties text names to member pointers for the physics components, so that code working from names
// can reach their fields. Each ENGINE_TYPE block describes one class through chained field calls,
// and registerPhysicsTypes then hands the same classes to addTypes as template arguments. A new
// component needs both a block and an entry in that list. The quoted names stand apart from the
// member names, so renaming a member need not change its string.
ENGINE_TYPE(BoxCollider, "BoxCollider") { t.field("size", &BoxCollider::m_Size); }
ENGINE_TYPE(CapsuleCollider, "CapsuleCollider") {
  t.field("radius", &CapsuleCollider::m_Radius)
      .field("height", &CapsuleCollider::m_Height)
      .field("direction", &CapsuleCollider::m_Direction);
}
// The members PhysicsSystem fills in while running, such as m_Own, m_Registered and m_Synced, are
// left out here.
ENGINE_TYPE(Collider, "Collider") {
  t.field("isTrigger", &Collider::m_IsTrigger).field("center", &Collider::m_Center);
}
// m_Link and m_Registered are not listed: PhysicsSystem::onReset clears them along with the world.
ENGINE_TYPE(Joint, "Joint") {
  t.field("connectedBody", &Joint::m_ConnectedBody).field("anchor", &Joint::m_Anchor);
}
ENGINE_TYPE(RagdollJoint, "RagdollJoint") {
  t.field("axis", &RagdollJoint::m_Axis)
      .field("swing1Limit", &RagdollJoint::m_Swing1)
      .field("swing2Limit", &RagdollJoint::m_Swing2)
      .field("twistLimit", &RagdollJoint::m_Twist)
      .field("solverIterations", &RagdollJoint::m_SolverIterations)
      .field("projectionDistance", &RagdollJoint::m_ProjectionDistance);
}
// Only settings are listed; m_Body, m_Synced, m_Depth and m_Scale are working state that
// PhysicsSystem keeps up to date.
ENGINE_TYPE(Rigidbody, "Rigidbody") {
  t.field("mass", &Rigidbody::m_Mass)
      .field("useGravity", &Rigidbody::m_UseGravity)
      .field("isKinematic", &Rigidbody::m_IsKinematic)
      .field("constraints", &Rigidbody::m_Constraints)
      .field("inertiaScale", &Rigidbody::m_InertiaScale)
      .field("maxAngularVelocity", &Rigidbody::m_MaxAngularVelocity)
      .field("maxTilt", &Rigidbody::m_MaxTilt);
}
ENGINE_TYPE(SphereCollider, "SphereCollider") { t.field("radius", &SphereCollider::m_Radius); }
ENGINE_TYPE(SpringJoint, "SpringJoint") {
  t.field("spring", &SpringJoint::m_Spring)
      .field("damper", &SpringJoint::m_Damper)
      .field("minDistance", &SpringJoint::m_MinDistance)
      .field("maxDistance", &SpringJoint::m_MaxDistance)
      .field("tolerance", &SpringJoint::m_Tolerance)
      .field("connectedAnchor", &SpringJoint::m_ConnectedAnchor)
      .field("autoConfigureConnectedAnchor", &SpringJoint::m_AutoConfigure);
}

// A type left out of this list is not passed to addTypes, even if its block above exists.
void registerPhysicsTypes() {
  addTypes<BoxCollider, CapsuleCollider, Collider, Joint, RagdollJoint, Rigidbody, SphereCollider,
           SpringJoint>();
}

}  // namespace engine
