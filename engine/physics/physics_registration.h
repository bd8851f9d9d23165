#pragma once
// registerPhysicsTypes: the physics module's component types: bodies, colliders and joints.
// The engine's setup calls it (engine/runtime/engine.cpp); calling it again changes nothing.

namespace engine {

void registerPhysicsTypes();

}  // namespace engine
