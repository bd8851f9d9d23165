#pragma once
// What the executable asks of the game: load the boot scene and the automation around it.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct BootOptions {
  std::string contentDir;            // root of the content files
  std::string scene = "scene.json";  // boot scene, relative to contentDir
  std::optional<int> level;          // --level N: stored as "LevelSaving" before boot
  std::string scriptFile;            // --script FILE ("" = none)
  int stateEvery = 0;                // --state-every N (0 = off)
  bool autoplay = false;             // --autoplay
  uint64_t seed = 1;                 // --seed (the bot's own variation)
  bool backKeyQuits = true;          // false in a browser: quitting there leaves a still page
};

// Loads content and the boot scene. Returns false (after logging why) when content is bad.
bool boot(const BootOptions& options);
// Called by the executable once per frame after World::frame; returns false when automation asked
// to quit (the `quit` script command) or failed.
bool afterFrame();
// Called by the executable once when the run ends, however it ends (a quit, the window closed,
// the frame limit), before the engine goes: coins still in the air are credited.
void shutdown();
// Exit code the automation asks for (0 unless a script failed).
int exitCode();

}  // namespace game
