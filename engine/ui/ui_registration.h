#pragma once
// registerUiTypes: the UI module's component types, and the loader that lets content name sprites.
// The engine's setup calls it (engine/runtime/engine.cpp); calling it again changes nothing.

namespace engine {

void registerUiTypes();

}  // namespace engine
