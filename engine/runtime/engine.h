#pragma once
// The one object that brings the engine up and takes it down: the executable makes one, and so
// does each test fixture. It receives the backends (a window with its GL context or none, the
// sound device or the silent output, the file system's two roots) and owns the state of every
// subsystem (engine/core/engine_part.h), made in a fixed order and dropped in reverse. The static
// façades (World::instance, Physics::, Input::, Prefs::, Audio:: ...) reach the running engine's
// state, so game code reaches the engine the same way whether a window, a headless run or a test
// made it. See docs/engine.md for the order and what each part owns.
#include <cstdint>
#include <string>

#include "engine/core/engine_part.h"

namespace engine {

class Window;
class World;

struct EngineSettings {
  Window* window = nullptr;  // the front-end's window; null for headless runs and tests
  bool audioDevice =
      false;  // open the sound device; else the silent output (it still tracks voices)
  bool hapticsDevice =
      false;               // let haptics open SDL's rumble device; else requests are only recorded
  std::string contentDir;  // content root; empty: the one beside the executable (InstallDir)
  std::string dataDir;     // the user's data; empty: the default ($XDG_DATA_HOME/gripdunk)
  uint64_t seed = 1;
  float dpi = 160.0f;  // used when the platform reports no density
  int screenWidth = 540;
  int screenHeight = 960;
  // The component and asset types of what runs on the engine (game::registerTypes), added at
  // setup after the engine's own so content can name them; null: the engine's types only.
  void (*registerTypes)() = nullptr;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; null when none. Only one lives at a time: a second one is refused (logged)
  // and does nothing, so it cannot tear down the first one's state.
  static Engine* current();

  World& world();
  const EngineSettings& settings() const { return m_Settings; }
  bool live() const { return m_Live; }

  // One frame of unscaledDt real seconds; World::frame lists its phases.
  void frame(float unscaledDt);

 private:
  EngineSettings m_Settings;
  bool m_Live = false;
  EngineParts m_Parts;
};

}  // namespace engine
