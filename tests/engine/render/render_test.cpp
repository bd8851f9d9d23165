// Renders known frames offscreen (SDL_VIDEODRIVER=offscreen) and probes the read-back pixels.
#include <gtest/gtest.h>

#include "tests/support/ui_rects.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/render/bitmap.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_collector.h"
#include "engine/window/window.h"

#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/component_wise.hpp>
#include <glm/gtx/string_cast.hpp>

#include <cstdlib>
#include <filesystem>
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Must match the size a default window gets, since the probes below are absolute pixels. SetUp
// asserts it.
constexpr int kW = 540, kH = 960;

class RenderTest : public testsupport::EngineTest {
 protected:
  static void SetUpTestSuite() {
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    // Ownership leaves the unique_ptr here; TearDownTestSuite deletes the window.
    window = Window::create(s, &error).release();
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  // Each test's engine runs on the suite's window, as the executable's does.
  engine::EngineSettings settings() override {
    engine::EngineSettings s;
    s.window = window;
    return s;
  }
  void SetUp() override {
    // Comes before the skip because gtest calls TearDown for a skipped test too, and that needs a
    // matching set-up.
    EngineTest::SetUp();
    if (!window) GTEST_SKIP() << "no OpenGL ES 3 context available (" << error << ")";
    ASSERT_EQ(window->drawableSize(), glm::ivec2(kW, kH));
  }

  Bitmap draw(const RenderFrame& frame) {
    window->render(frame);
    // Read before present(): after a buffer swap the content of the back buffer is no longer
    // defined.
    Bitmap img = window->renderer().readPixels(window->drawableSize());
    window->present();
    return img;
  }

  // The world's UI canvas drawn over a black sky; the world is emptied afterwards.
  Bitmap drawCanvasOverBlack() {
    SceneRenderer scene;
    UiCollector collector;
    collector.install(scene, window->renderer());
    RenderFrame f;
    scene.build(f);
    f.sky.top = f.sky.bottom = {0, 0, 0, 1};
    Bitmap img = draw(f);
    World::instance().reset();
    return img;
  }

  // Returns the colour without its alpha. Rows run bottom-up, so y counts from the bottom edge as
  // UI coordinates do.
  static glm::ivec3 at(const Bitmap& img, int x, int y) {
    const auto* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
  }

  static Window* window;
  static std::string error;
};
Window* RenderTest::window = nullptr;
std::string RenderTest::error;

// Pure colours make the probes easy to read.
RenderFrame knownScene() {
  RenderFrame f;
  // The same colour at both ends gives a flat sky, so a probe expects one value wherever it falls:
  // 0.2, 0.3 and 0.8 times 255 make {51, 77, 204}.
  f.sky.top = {0.2f, 0.3f, 0.8f, 1};
  f.sky.bottom = {0.2f, 0.3f, 0.8f, 1};
  MeshDraw box;
  box.mesh = MeshLibrary::handleOf(MeshKind::Box);
  // At 10 units and a 60 degree view one unit is 480 / (10 * tan(30°)), about 83 pixels, so the
  // box reaches roughly 92 pixels from the centre at its nearer front face.
  box.model = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
  box.colour = {0.9f, 0.15f, 0.1f, 1};
  f.meshes.push_back(box);
  f.ui.push_back(UiDraw::rect({10, 850}, {110, 950}, {0.1f, 0.9f, 0.2f, 1}));
  // The panel has to precede the label in the list, as later entries are drawn over earlier ones.
  f.ui.push_back(UiDraw::rect({120, 40}, {420, 140}, {0.05f, 0.05f, 0.05f, 1}));
  f.ui.push_back(UiDraw::label({120, 40}, {420, 140}, "SCORE 12", 48, {1, 1, 1, 1}));
  return f;
}

bool reddish(glm::ivec3 c) { return c.x > 100 && c.x > 2 * c.y && c.x > 2 * c.z; }
bool close(glm::ivec3 c, glm::ivec3 want, int tol = 3) {
  return glm::all(glm::lessThanEqual(glm::abs(c - want), glm::ivec3(tol)));
}

}  // namespace

TEST_F(RenderTest, KnownSceneShowsBoxImageAndLabelWhereExpected) {
  const Bitmap img = draw(knownScene());
  // The box fills the centre, lit: red dominates.
  EXPECT_TRUE(reddish(at(img, kW / 2, kH / 2))) << glm::to_string(at(img, kW / 2, kH / 2));
  // Sky around it (box is 2 units across at 10 units: well inside the middle third).
  EXPECT_TRUE(close(at(img, kW / 2, kH / 2 + 300), {51, 77, 204}, 4))
      << glm::to_string(at(img, kW / 2, kH / 2 + 300));
  EXPECT_TRUE(close(at(img, 20, kH / 2), {51, 77, 204}, 4));
  // The image in the top-left corner has exactly its colour.
  EXPECT_TRUE(close(at(img, 60, 900), {26, 230, 51})) << glm::to_string(at(img, 60, 900));
  EXPECT_TRUE(close(at(img, 5, 900), {51, 77, 204}, 4));
  // The label: white ink on the dark panel, centred in it, none outside the panel.
  int ink = 0;
  glm::ivec2 inkMin(kW, kH), inkMax(0, 0);
  for (int y = 40; y < 140; ++y)
    for (int x = 120; x < 420; ++x)
      if (at(img, x, y).x > 200) {
        ++ink;
        inkMin = glm::min(inkMin, glm::ivec2(x, y));
        inkMax = glm::max(inkMax, glm::ivec2(x, y));
      }
  EXPECT_GT(ink, 400);
  EXPECT_LT(ink, 300 * 100 / 2);
  EXPECT_NEAR((inkMin.x + inkMax.x) / 2, 270, 8);
  EXPECT_NEAR((inkMin.y + inkMax.y) / 2, 90, 8);
  EXPECT_GT(inkMax.x - inkMin.x, 150);  // eight glyphs of 48 px, not a blob
  EXPECT_TRUE(close(at(img, 125, 45), {13, 13, 13}));
}

// The window outlives the engine: the next engine's library hands out the same handle for
// another mesh, and the window must draw that one, not the copy it made for the first engine.
TEST_F(RenderTest, ANewEngineOnTheWindowDrawsItsOwnMeshesUnderReusedHandles) {
  auto drawCustom = [this](MeshData data) {
    RenderFrame f;
    f.sky.top = f.sky.bottom = {0.2f, 0.3f, 0.8f, 1};
    MeshDraw d;
    d.mesh = MeshLibrary::instance().add("custom", std::move(data));
    d.colour = {0.9f, 0.15f, 0.1f, 1};
    f.meshes.push_back(d);
    return std::make_pair(d.mesh, draw(f));
  };
  const auto [tinyHandle, tiny] = drawCustom(meshes::sphere(0.05f));
  // 54 pixels right of the centre: well outside the tiny sphere and well inside the big one, so
  // the colour here tells which mesh was drawn.
  const glm::ivec2 probe(kW / 2 + kW / 10, kH / 2);
  EXPECT_FALSE(reddish(at(tiny, probe.x, probe.y)));
  restartEngine();
  const auto [bigHandle, big] = drawCustom(meshes::sphere(3.0f));
  // Without the same handle the test would prove nothing, as a stale copy could not be picked up.
  ASSERT_EQ(bigHandle, tinyHandle);
  EXPECT_TRUE(reddish(at(big, probe.x, probe.y))) << glm::to_string(at(big, probe.x, probe.y));
}

TEST_F(RenderTest, FillMethodsCutTheImage) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    glm::vec2 filled, empty;  // probe points in the 0..1 space of the image
  };
  const Case cases[] = {
      {"horizontal from left", FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {"horizontal from right", FillMethod::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {"vertical from bottom", FillMethod::Vertical, 0, true, 0.4f, {0.5f, 0.2f}, {0.5f, 0.6f}},
      {"vertical from top", FillMethod::Vertical, 1, true, 0.4f, {0.5f, 0.9f}, {0.5f, 0.4f}},
      {"radial bottom clockwise",
       FillMethod::Radial360,
       0,
       true,
       0.25f,
       {0.3f, 0.2f},
       {0.7f, 0.2f}},
      {"radial bottom anticlockwise",
       FillMethod::Radial360,
       0,
       false,
       0.25f,
       {0.7f, 0.2f},
       {0.3f, 0.2f}},
      {"radial top clockwise", FillMethod::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {"radial left clockwise", FillMethod::Radial360, 3, true, 0.75f, {0.7f, 0.2f}, {0.2f, 0.3f}},
      // Full fills cut nothing and draw as plain images: the whole rectangle, nothing beyond it.
      {"radial full", FillMethod::Radial360, 0, true, 1.0f, {0.05f, 0.95f}, {1.1f, 0.5f}},
      {"horizontal full", FillMethod::Horizontal, 1, true, 1.0f, {0.02f, 0.5f}, {-0.1f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFrame f;
    f.sky.top = f.sky.bottom = {0, 0, 0, 1};
    UiDraw d = UiDraw::rect({100, 300}, {400, 600}, {1, 1, 0, 1});
    d.fill = c.method;
    d.fillOrigin = c.origin;
    d.fillClockwise = c.clockwise;
    d.fillAmount = c.amount;
    f.ui.push_back(d);
    const Bitmap img = draw(f);
    auto probe = [&](glm::vec2 p) {
      return at(img, 100 + static_cast<int>(p.x * 300), 300 + static_cast<int>(p.y * 300));
    };
    EXPECT_TRUE(close(probe(c.filled), {255, 255, 0})) << glm::to_string(probe(c.filled));
    EXPECT_TRUE(close(probe(c.empty), {0, 0, 0})) << glm::to_string(probe(c.empty));
  }
}

// Small flat faces are lit per vertex, large ones per pixel: a wall of 2 x 2 panels at the
// game's camera distance must look like one large face in the same plane, highlight included.
TEST_F(RenderTest, AWallOfSmallPanelsIsLitLikeOneLargeFace) {
  auto frame = [] {
    RenderFrame f;
    f.camera.position = {0, 0, -12};
    f.sky.top = f.sky.bottom = {0, 0, 0, 1};
    return f;
  };
  const glm::vec4 colour{0.55f, 0.6f, 0.65f, 1};
  RenderFrame large = frame();
  MeshDraw face;
  face.model = glm::scale(glm::mat4(1.0f), glm::vec3(16, 20, 0.2f));
  face.colour = colour;
  large.meshes.push_back(face);
  RenderFrame panels = frame();
  for (int i = -4; i < 4; ++i)
    for (int j = -5; j < 5; ++j) {
      MeshDraw p;
      p.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(i * 2 + 1, j * 2 + 1, 0)),
                           glm::vec3(2, 2, 0.2f));
      p.colour = colour;
      panels.meshes.push_back(p);
    }
  const Bitmap a = draw(large), b = draw(panels);
  // Probe the middle of each panel seen whole (the seams may differ by a rounding).
  int lo = 255, hi = 0, worst = 0;
  for (int i = -4; i < 4; ++i)
    for (int j = -5; j < 5; ++j) {
      const glm::vec3 s = camera_math::worldToScreenPoint(
          frame().camera,
          glm::vec3(static_cast<float>(i * 2) + 1.3f, static_cast<float>(j * 2) + 0.7f, -0.1f),
          glm::vec2(kW, kH));
      if (s.x < 0 || s.y < 0 || s.x >= kW || s.y >= kH) continue;
      const glm::ivec3 pa = at(a, static_cast<int>(s.x), static_cast<int>(s.y));
      const glm::ivec3 pb = at(b, static_cast<int>(s.x), static_cast<int>(s.y));
      lo = std::min(lo, pa.x);
      hi = std::max(hi, pa.x);
      worst = std::max(worst, glm::compMax(glm::abs(pa - pb)));
    }
  EXPECT_GE(hi - lo, 8) << "the large face shows the highlight's fall-off";
  EXPECT_LE(worst, 3);
}

TEST_F(RenderTest, UiDrawsInListOrderWithAlphaAndParticlesFaceTheCamera) {
  RenderFrame f;
  f.sky.top = f.sky.bottom = {0, 0, 0, 1};
  f.ui.push_back(UiDraw::rect({0, 0}, {200, 200}, {1, 0, 0, 1}));
  // Overlaps the red square from 100 to 200. Half blue over red gives {128, 0, 128}; in the
  // opposite order the opaque red would hide the blue there.
  f.ui.push_back(UiDraw::rect({100, 100}, {300, 300}, {0, 0, 1, 0.5f}));
  ParticleDraw p;
  p.position = {0, 0, 0};
  p.size = 1.0f;
  p.colour = {0, 1, 0, 1};
  f.particles.push_back(p);
  const Bitmap img = draw(f);
  EXPECT_TRUE(close(at(img, 50, 50), {255, 0, 0}));
  EXPECT_TRUE(close(at(img, 150, 150), {128, 0, 128}, 4)) << glm::to_string(at(img, 150, 150));
  EXPECT_TRUE(close(at(img, 250, 250), {0, 0, 128}, 4));
  // A particle at the origin sits at the screen centre and fades towards its rim.
  const glm::ivec3 centre = at(img, kW / 2, kH / 2);
  // Both rectangles end at y = 300, below the centre at 480, so green here can only come from the
  // particle.
  EXPECT_GT(centre.y, 200);
  EXPECT_EQ(centre.x, 0);
  EXPECT_LT(at(img, kW / 2 + 60, kH / 2).y, 10);
}

TEST_F(RenderTest, SpritesKeepTheirOrientationAndMissingOnesDrawPlain) {
  // A 2x2 PNG: red and green on the top row, blue and white below it.
  Bitmap sprite;
  sprite.width = sprite.height = 2;
  sprite.rgba = {0,   0, 255, 255, 255, 255, 255, 255,  // bottom row (rows run bottom-up)
                 255, 0, 0,   255, 0,   255, 0,   255};
  const auto path = std::filesystem::temp_directory_path() /
                    ("gripdunk_sprite_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(writePng(path.string(), sprite));
  RenderFrame f;
  f.sky.top = f.sky.bottom = {0, 0, 0, 1};
  f.ui.push_back(UiDraw::rect({0, 0}, {200, 200}, {1, 1, 1, 1}, path.string()));
  f.ui.push_back(UiDraw::rect({300, 0}, {400, 100}, {1, 0.5f, 0, 1}, "no/such/sprite.png"));
  std::vector<std::string> errors;
  auto previous = Log::setSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
  const Bitmap img = draw(f);
  draw(f);
  Log::setSink(previous);
  std::filesystem::remove(path);
  EXPECT_TRUE(close(at(img, 20, 180), {255, 0, 0}, 6)) << glm::to_string(at(img, 20, 180));
  EXPECT_TRUE(close(at(img, 180, 180), {0, 255, 0}, 6));
  EXPECT_TRUE(close(at(img, 20, 20), {0, 0, 255}, 6));
  EXPECT_TRUE(close(at(img, 180, 20), {255, 255, 255}, 6));
  EXPECT_TRUE(close(at(img, 350, 50), {255, 128, 0}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no/such/sprite.png"), std::string::npos);
}

TEST_F(RenderTest, SlicedSpriteKeepsItsBorderWidth) {
  // 8x8: a 2-pixel red frame around green.
  Bitmap frame;
  frame.width = frame.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool edge = x < 2 || y < 2 || x > 5 || y > 5;
      frame.rgba.insert(frame.rgba.end(),
                        {std::uint8_t(edge ? 255 : 0), std::uint8_t(edge ? 0 : 255), 0, 255});
    }
  window->renderer().registerTexture("test-frame", frame);
  EXPECT_TRUE(window->renderer().hasTexture("test-frame"));
  RenderFrame f;
  f.sky.top = f.sky.bottom = {0, 0, 0, 1};
  UiDraw d = UiDraw::rect({100, 100}, {300, 200}, {1, 1, 1, 1}, "test-frame");
  d.sliceBorder = glm::vec4(2.0f);
  d.sliceScale = 4.0f;  // the border is 8 screen pixels wide
  f.ui.push_back(d);
  const Bitmap img = draw(f);
  EXPECT_TRUE(close(at(img, 103, 150), {255, 0, 0}, 6)) << glm::to_string(at(img, 103, 150));
  EXPECT_TRUE(close(at(img, 130, 150), {0, 255, 0}, 6)) << glm::to_string(at(img, 130, 150));
  EXPECT_TRUE(close(at(img, 200, 196), {255, 0, 0}, 6));
  EXPECT_TRUE(close(at(img, 200, 150), {0, 255, 0}, 6));
  EXPECT_TRUE(close(at(img, 296, 104), {255, 0, 0}, 6));
}

TEST_F(RenderTest, CanvasDrawsThroughTheCollectorWithInMemorySprites) {
  World::instance().reset();
  Display::setScreenSize(kW, kH);
  GameObject* canvasObject = GameObject::create("Canvas");
  canvasObject->addComponent<Canvas>();
  auto rect = testsupport::cornerRect;
  GameObject* coin = rect("Coin", canvasObject->transform(), {40, 800}, {100, 100});
  auto* coinImage = coin->addComponent<Image>();
  coinImage->setSprite(Sprite::builtin("builtin:circle"));
  coinImage->setColor({1, 0.8f, 0, 1});
  GameObject* popup = rect("Popup", canvasObject->transform(), {70, 300}, {400, 300});
  popup->addComponent<CanvasGroup>()->setAlpha(0.5f);
  auto* panel = popup->addComponent<Image>();
  panel->setColor({1, 1, 1, 1});
  auto* label = rect("Label", popup->transform(), {0, 0}, {400, 300})->addComponent<Text>();
  label->setText("WIN");
  label->setFontSize(120);
  label->setColor({0, 0, 0, 1});

  const Bitmap img = drawCanvasOverBlack();
  // The circle sprite: its colour in the middle, nothing in its corners.
  EXPECT_TRUE(close(at(img, 90, 850), {255, 204, 0}, 4)) << glm::to_string(at(img, 90, 850));
  EXPECT_TRUE(close(at(img, 43, 803), {0, 0, 0}, 4)) << glm::to_string(at(img, 43, 803));
  // The popup at half alpha over black; its black text, also at half alpha, darkens it to 64.
  EXPECT_TRUE(close(at(img, 80, 310), {128, 128, 128}, 4)) << glm::to_string(at(img, 80, 310));
  int ink = 0, darker = 0;
  for (int x = 150; x < 390; ++x) {
    const int v = at(img, x, 450).x;
    if (v >= 60 && v <= 68) ++ink;
    if (v < 60) ++darker;
  }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(darker, 0);
}

// A panel squashed on y alone (the settings popup's opening) flattens its title with it: no ink
// above or below the flattened panel.
TEST_F(RenderTest, TextUnderAScaleOnYAloneStaysInsideItsSquashedPanel) {
  World::instance().reset();
  Display::setScreenSize(kW, kH);
  GameObject* canvasObject = GameObject::create("Canvas");
  canvasObject->addComponent<Canvas>();
  auto rect = testsupport::cornerRect;
  GameObject* panel = rect("Panel", canvasObject->transform(), {70, 330}, {400, 300});
  panel->addComponent<Image>()->setColor({0, 0, 0.5f, 1});
  auto* label = rect("Title", panel->transform(), {0, 0}, {400, 300})->addComponent<Text>();
  label->setText("Settings");
  label->setFontSize(96);
  label->setColor({1, 1, 1, 1});
  panel->transform().setLocalScale({1, 0.23f, 1});

  const Bitmap img = drawCanvasOverBlack();
  // Pivot at the bottom-left: the panel now spans y 330 to 330 + 300 * 0.23 = 399.
  int inside = 0, outside = 0;
  for (int y = 300; y < 660; ++y)
    for (int x = 70; x < 470; ++x)
      if (at(img, x, y).x > 200) (y >= 329 && y <= 400 ? inside : outside)++;
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, ScreenshotIsAValidPng) {
  window->render(knownScene());
  const auto path = std::filesystem::temp_directory_path() /
                    ("gripdunk_render_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(window->writeScreenshot(path.string()));
  window->present();
  Bitmap back;
  ASSERT_TRUE(loadBitmap(path.string(), back));
  EXPECT_EQ(back.width, kW);
  EXPECT_EQ(back.height, kH);
  // Same orientation as the frame: the green image is at the top-left.
  EXPECT_TRUE(close(at(back, 60, 900), {26, 230, 51}));
  EXPECT_TRUE(reddish(at(back, kW / 2, kH / 2)));
  if (const char* keep = std::getenv("GRIPDUNK_KEEP_SCREENSHOT"))
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(path);
  EXPECT_FALSE(window->writeScreenshot("/nonexistent-dir/x.png"));
}
