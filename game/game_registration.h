#pragma once
// The game's component and data asset types, listed once for content to name them. A front end
// hands registerTypes to the engine's setup (EngineSettings::registerTypes); calling it again
// changes nothing.

namespace game {

void registerTypes();

}  // namespace game
