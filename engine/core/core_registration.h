#pragma once
// registerCoreTypes: the core's component types: Component and Transform.
// The engine's setup calls it (engine/runtime/engine.cpp); calling it again changes nothing.

namespace engine {

void registerCoreTypes();

}  // namespace engine
