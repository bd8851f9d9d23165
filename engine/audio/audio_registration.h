#pragma once
// registerAudioTypes: the audio module's component types, and the loader that lets content name
// sounds. The engine's setup calls it (engine/runtime/engine.cpp); calling it again changes
// nothing.

namespace engine {

void registerAudioTypes();

}  // namespace engine
