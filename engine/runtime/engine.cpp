#include "engine/runtime/engine.h"

#include <iterator>

#include "engine/audio/audio.h"
#include "engine/audio/audio_registration.h"
#include "engine/content/content.h"
#include "engine/core/core_registration.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/haptics.h"
#include "engine/platform/install_dir.h"
#include "engine/platform/prefs.h"
#include "engine/platform/web_page.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registration.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_registration.h"
#include "engine/window/window.h"

namespace engine {
namespace {
// Set by the constructor of the live engine and cleared as the last step of its destructor, so
// current() still answers during teardown.
Engine* g_current = nullptr;

// Every part and where it comes from, in construction order (PartId's order); dropped in reverse.
struct PartFactory {
  PartId id;
  std::unique_ptr<EnginePart> (*make)();
};
// A new part needs a line here at the position its PartId gives it. A part can rely on those above
// it, which are made earlier and dropped later.
constexpr PartFactory kParts[] = {
    {PartId::Objects, &Object::makeTable},
    {PartId::Time, &Time::makeClock},
    {PartId::Random, &Random::makeSource},
    {PartId::DataDir, &DataDir::makeState},
    {PartId::Prefs, &Prefs::makeStore},
    {PartId::Content, &Content::makeState},
    {PartId::Display, &Display::makeState},
    {PartId::World, &World::makeWorld},
    {PartId::Input, &Input::makeState},
    {PartId::Physics, &PhysicsSystem::makePart},
    {PartId::Tweens, &Tweens::makePart},
    {PartId::UiEvents, &EventSystem::makePart},
    {PartId::Canvases, &Canvas::makeRegistry},
    {PartId::Sprites, &Sprite::makeCache},
    {PartId::Cameras, &Camera::makeRegistry},
    {PartId::MeshLibrary, &MeshLibrary::makePart},
    {PartId::MeshRenderers, &MeshRenderer::makeRegistry},
    {PartId::ParticleSystems, &ParticleSystem::makeRegistry},
    {PartId::FollowCameras, &FollowCamera::makeRegistry},
    {PartId::Analytics, &Analytics::makePart},
    {PartId::Haptics, &Haptics::makeState},
    {PartId::Audio, &Audio::makeState},
};
static_assert(std::size(kParts) == EngineParts::kCount, "every part is made");

// Together with the size check this proves that each id from 0 to kCount - 1 appears exactly once.
// Swapping the first two lines, for instance, would put id 1 at index 0 and stop the build.
constexpr bool inOrder() {
  for (size_t i = 0; i < std::size(kParts); ++i)
    if (static_cast<size_t>(kParts[i].id) != i) return false;
  return true;
}
static_assert(inOrder(), "parts are made in PartId order");

// The component and asset types content can name, each module's listed in its registration
// function. The registry outlives engines, so they are added once, by the first engine.
void registerEngineTypes() {
  static const bool kAdded = [] {
    registerCoreTypes();
    registerPhysicsTypes();
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    return true;
  }();
  (void)kAdded;
}

}  // namespace

Engine* Engine::current() { return g_current; }

Engine::Engine(EngineSettings settings) : m_Settings(std::move(settings)) {
  if (g_current) {
    logError("an engine is already running; the second one does nothing");
    return;
  }
  g_current = this;
  m_Live = true;
  registerEngineTypes();
  if (m_Settings.registerTypes) m_Settings.registerTypes();
  EngineParts::setCurrent(&m_Parts);
  for (const PartFactory& f : kParts) m_Parts.make(f.id, f.make);

  // The backends and settings, into the parts just made.
  Content::setRoot(m_Settings.contentDir.empty() ? InstallDir::contentDir()
                                                 : m_Settings.contentDir);
  if (!m_Settings.dataDir.empty()) DataDir::set(m_Settings.dataDir);
  Random::seed(m_Settings.seed);
  Display::setDpi(m_Settings.dpi);
  Display::setScreenSize(m_Settings.screenWidth, m_Settings.screenHeight);
  if (m_Settings.window) {
    Display::setWindow(m_Settings.window->sdlWindow());
    const auto drawable = m_Settings.window->drawableSize();
    Display::setScreenSize(drawable.x, drawable.y);
    WebPage::followScreen();  // the page's safe area, before the scene's panels fit themselves
    m_Settings.window->renderer().loadDefaultFont();
    Bitmap icon;
    if (loadBitmap(Content::root() + "/icon.png", icon)) m_Settings.window->setIcon(icon);
    // Nothing of the game runs while the window is paused; its sound stops with it.
    m_Settings.window->setPauseListener([](bool paused) { Audio::setPaused(paused); });
  }
  Haptics::setDeviceEnabled(m_Settings.hapticsDevice);
  if (m_Settings.audioDevice) Audio::openDevice();
}

Engine::~Engine() {
  if (!m_Live) return;
  // The world's objects first, while everything their hooks may use still stands; then the
  // parts, the last made first.
  World::instance().reset();
  if (m_Settings.window) m_Settings.window->setPauseListener({});  // the window outlives the engine
  m_Parts.clear();
  EngineParts::setCurrent(nullptr);
  g_current = nullptr;
}

World& Engine::world() { return World::instance(); }

void Engine::frame(float unscaledDt) { World::instance().frame(unscaledDt); }

}  // namespace engine
