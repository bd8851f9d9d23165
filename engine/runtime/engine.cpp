#include "engine/runtime/engine.h"

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs.h"
#include "engine/window/window.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine* Engine::current() { return g_current; }

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) {
  if (g_current) {
    logError("an engine is already running; the second one does nothing");
    return;
  }
  g_current = this;
  live_ = true;
  // 1. The file system's roots, and nothing cached from an earlier engine.
  Content::setRoot(settings_.contentDir.empty() ? std::string(GRIPDUNK_CONTENT_DIR) : settings_.contentDir);
  Content::clearCache();
  if (settings_.dataDir.empty()) DataDir::reset();
  else DataDir::set(settings_.dataDir);
  Prefs::reload();
  // 2. The seeded random source and the display.
  Random::seed(settings_.seed);
  Display::reset();
  Display::setDpi(settings_.dpi);
  Display::setScreenSize(settings_.screenWidth, settings_.screenHeight);
  if (settings_.window) {
    Display::setWindow(settings_.window->sdlWindow());
    const auto drawable = settings_.window->drawableSize();
    Display::setScreenSize(drawable.x, drawable.y);
  }
  // 3. An empty world; its reset also clears input, tweens, physics, audio voices and the SDK.
  World::instance().reset();
  Input::reset();
  Analytics::instance().reset();
  // 4. The output devices.
  Haptics::setDeviceEnabled(settings_.hapticsDevice);
  if (settings_.audioDevice) Audio::openDevice();
  else Audio::useSilentOutput();
}

Engine::~Engine() {
  if (!live_) return;
  // In reverse: the world's objects first (their hooks may still use everything below).
  World::instance().reset();
  Content::clearCache();
  Analytics::instance().reset();
  Input::reset();
  Audio::shutdown();
  Haptics::shutdown();
  Display::reset();
  DataDir::reset();
  Prefs::reload();
  Content::setRoot(GRIPDUNK_CONTENT_DIR);
  g_current = nullptr;
}

World& Engine::world() { return World::instance(); }

void Engine::frame(float unscaledDt) { World::instance().frame(unscaledDt); }

}  // namespace engine
