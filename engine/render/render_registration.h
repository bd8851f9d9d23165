#pragma once
// registerRenderTypes: the render module's component types: cameras, lights, meshes and particles.
// The engine's setup calls it (engine/runtime/engine.cpp); calling it again changes nothing.

namespace engine {

void registerRenderTypes();

}  // namespace engine
