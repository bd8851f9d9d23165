// Scene components, headless: what the scene renderer collects, particle timing, the camera
// on its transform and the follow camera's hand-over, all driven by the world's frame loop.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_renderer.h"

#include <glm/gtc/quaternion.hpp>
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class SceneTest : public testsupport::EngineTest {
 protected:
  static void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) World::instance().frame(dt);
  }
  RenderFrame build() {
    RenderFrame f;
    m_Scene.build(f);
    return f;
  }
  SceneRenderer m_Scene;
};

}  // namespace

TEST_F(SceneTest, OnlyActiveEnabledRenderersAreDrawnAtTheirTransform) {
  GameObject* a = GameObject::create("a");
  a->transform().setPosition({1, 2, 3});
  a->transform().setLocalScale({2, 2, 2});
  auto* ra = a->addComponent<MeshRenderer>();
  ra->setMesh(MeshKind::Sphere);
  ra->setColour({1, 0, 0, 1});
  GameObject* b = GameObject::create("b");
  auto* rb = b->addComponent<MeshRenderer>();
  GameObject* c = GameObject::create("c", &b->transform());
  c->addComponent<MeshRenderer>();

  RenderFrame f = build();
  ASSERT_EQ(f.meshes.size(), 3u);
  EXPECT_EQ(f.meshes[0].mesh, MeshLibrary::handleOf(MeshKind::Sphere));
  EXPECT_EQ(f.meshes[0].model, a->transform().localToWorld());
  EXPECT_EQ(f.meshes[0].colour, glm::vec4(1, 0, 0, 1));

  rb->setEnabled(false);
  EXPECT_EQ(build().meshes.size(), 2u);
  b->setActive(false);  // takes the child along
  EXPECT_EQ(build().meshes.size(), 1u);
  b->setActive(true);
  rb->setEnabled(true);
  destroy(a);
  EXPECT_EQ(build().meshes.size(), 2u);
}

TEST_F(SceneTest, UnknownMeshIsReportedOnceAndSkipped) {
  std::vector<std::string> errors;
  auto previous = Log::setSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  GameObject* o = GameObject::create("Hoop");
  o->addComponent<MeshRenderer>()->setMesh("Donut");
  auto* authored = GameObject::create("Wedge")->addComponent<MeshRenderer>();
  authored->setGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  const RenderFrame f1 = build();
  const RenderFrame f2 = build();
  Log::setSink(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Hoop"), std::string::npos);
  EXPECT_NE(errors[0].find("Donut"), std::string::npos);
  ASSERT_EQ(f2.meshes.size(), 1u);  // only the authored wedge
  const MeshData* wedge = MeshLibrary::instance().get(f2.meshes[0].mesh);
  ASSERT_NE(wedge, nullptr);
  EXPECT_EQ(wedge->positions.size(), 3u);
  // A copy of the same geometry shares the mesh.
  auto* twin = GameObject::create("Wedge2")->addComponent<MeshRenderer>();
  twin->setGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  EXPECT_EQ(twin->meshHandle(), f2.meshes[0].mesh);
}

TEST_F(SceneTest, BurstPlaysUntilItsLastParticleDies) {
  auto* fx = GameObject::create("HitVFX")->addComponent<ParticleSystem>();
  fx->setDuration(0.2f);
  fx->setBurstCount(12);
  fx->setStartLifetime(0.5f);  // each particle lives 0.35..0.65 s
  fx->setStartColor({0.2f, 0.4f, 1.0f, 1.0f});
  EXPECT_FALSE(fx->isPlaying());
  fx->play();
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 12);
  RenderFrame f = build();
  ASSERT_EQ(f.particles.size(), 12u);
  EXPECT_EQ(glm::vec3(f.particles[0].colour), glm::vec3(0.2f, 0.4f, 1.0f));
  frames(18);  // 0.3 s: some still alive
  EXPECT_TRUE(fx->isPlaying());
  frames(30);  // 0.8 s: all gone
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0);
  // Playing again brings a fresh burst.
  fx->play();
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 12);
}

TEST_F(SceneTest, LoopingEffectPlaysUntilStoppedAndFollowsItsColour) {
  GameObject* ball = GameObject::create("Ball");
  auto* owner = GameObject::create("OwnerVFX", &ball->transform())->addComponent<ParticleSystem>();
  owner->setLooping(true);
  owner->setBurstCount(0);
  owner->setRateOverTime(30);
  owner->setStartLifetime(0.4f);
  owner->setWorldSpace(false);
  owner->setStartColor({1, 0, 0, 1});
  owner->play();
  frames(120);  // 2 s, well past its duration of 1 s
  EXPECT_TRUE(owner->isPlaying());
  EXPECT_GT(owner->particleCount(), 5);
  // Local-space particles move with the ball.
  ball->transform().setPosition({50, 0, 0});
  for (const auto& p : build().particles) EXPECT_GT(p.position.x, 45.0f);
  owner->play();  // already playing: goes on
  owner->setStartColor({0, 0, 1, 1});
  frames(30);
  const RenderFrame f = build();
  ASSERT_FALSE(f.particles.empty());
  EXPECT_EQ(glm::vec3(f.particles.back().colour), glm::vec3(0, 0, 1));
  owner->stop();
  EXPECT_FALSE(owner->isPlaying());
  EXPECT_GT(owner->particleCount(), 0);  // the ones in flight fade out
  frames(60);
  EXPECT_EQ(owner->particleCount(), 0);
  // Deactivation clears at once.
  owner->play();
  ball->setActive(false);
  EXPECT_EQ(owner->particleCount(), 0);
}

TEST_F(SceneTest, CameraMathUsesItsTransformAndScreen) {
  Display::setScreenSize(540, 960);
  GameObject* other = GameObject::create("Other");
  other->addComponent<Camera>();
  GameObject* mainObj = GameObject::create("Main Camera");
  auto* cam = mainObj->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  mainObj->transform().setPosition({2, 3, -10});
  mainObj->transform().setRotation(glm::quat(glm::radians(glm::vec3(10, -5, 0))));
  const glm::vec3 target(1, 4, 2);
  const glm::vec3 s = cam->worldToScreenPoint(target);
  const Ray ray = cam->screenPointToRay({s.x, s.y, 0});
  const float t = glm::dot(target - ray.origin, ray.direction);
  EXPECT_LT(glm::length(ray.getPoint(t) - target), 1e-3f);
  EXPECT_LT(glm::length(cam->screenToWorldPoint(s) - target), 1e-3f);
  // The point straight ahead lands on the screen centre.
  const glm::vec3 ahead = cam->worldToScreenPoint(mainObj->transform().position() +
                                                  mainObj->transform().forward() * 5.0f);
  EXPECT_NEAR(ahead.x, 270, 1e-2f);
  EXPECT_NEAR(ahead.y, 480, 1e-2f);
  mainObj->setActive(false);
  EXPECT_EQ(Camera::main(), other->getComponent<Camera>());
}

TEST_F(SceneTest, PressOnAnObjectCastsARayThatHitsIt) {
  Display::setScreenSize(540, 960);
  GameObject* camObj = GameObject::create("Main Camera");
  camObj->transform().setPosition({0, 1, -10});
  auto* cam = camObj->addComponent<Camera>();
  GameObject* hand = GameObject::create("Hand");
  hand->transform().setPosition({2.5f, 4, 0});
  hand->addComponent<SphereCollider>()->setRadius(0.3f);
  frames(1);
  const glm::vec3 s = cam->worldToScreenPoint(hand->transform().position());
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(cam->screenPointToRay({s.x, s.y, 0}), hit, 40.0f));
  EXPECT_EQ(hit.collider->gameObject(), hand);
  EXPECT_FALSE(Physics::raycast(cam->screenPointToRay({s.x + 60, s.y, 0}), hit, 40.0f));
  // The physics outlines come with the frame when asked for.
  m_Scene.setShowPhysics(true);
  EXPECT_FALSE(build().debugLines.empty());
}

TEST_F(SceneTest, FollowCameraFramesItsTargetAndMovesTheRenderingCamera) {
  GameObject* rig = GameObject::create("CameraManager");
  GameObject* mainObj = GameObject::create("Main Camera", &rig->transform());
  auto* cam = mainObj->addComponent<Camera>();
  GameObject* vcamObj = GameObject::create("PlayerCamera", &rig->transform());
  vcamObj->transform().setRotation(glm::quat(glm::radians(glm::vec3(5, 0, 0))));
  auto* vcam = vcamObj->addComponent<FollowCamera>();
  vcam->setFollowOffset({0, 1, -12});
  vcam->setDamping({0.5f, 0.5f, 0.5f});
  vcam->setEnabled(false);
  GameObject* player = GameObject::create("Player");
  player->transform().setPosition({3, 2, 0});

  // The hand-over: park the follow camera at the player, then target and enable it.
  frames(1);
  EXPECT_EQ(mainObj->transform().position(), glm::vec3(0));
  vcamObj->transform().setPosition(player->transform().position());
  vcam->setFollow(&player->transform());
  vcam->setEnabled(true);
  frames(1);
  EXPECT_LT(glm::length(cam->transform().position() - glm::vec3(3, 3, -12)), 1e-4f);
  EXPECT_LT(glm::length(glm::vec3(glm::eulerAngles(cam->transform().rotation())) -
                        glm::radians(glm::vec3(5, 0, 0))),
            1e-4f);

  // The target moves: the camera eases after it, without overshoot, and catches up.
  player->transform().setPosition({3, 6, 0});
  frames(6);  // 0.1 s
  const float y = cam->transform().position().y;
  EXPECT_GT(y, 3.2f);
  EXPECT_LT(y, 6.5f);
  frames(120);
  EXPECT_NEAR(cam->transform().position().y, 7.0f, 1e-3f);

  // Disabled, it leaves the rendering camera where it is.
  vcam->setEnabled(false);
  player->transform().setPosition({-20, 0, 0});
  frames(30);
  EXPECT_NEAR(cam->transform().position().x, 3.0f, 1e-4f);
  RenderFrame f = build();
  EXPECT_EQ(f.camera.position, cam->transform().position());
}

// A framed area (the screen less a HUD band, a notch, a side bar) moves the framing into it:
// the target lands where it would on the whole screen, measured from the area's centre, at the
// same scale, also with a depth chosen for a drag scale and with a tilted camera.
TEST_F(SceneTest, FollowCameraFramesItsTargetInsideTheFramedArea) {
  struct Case {
    const char* what;
    ScreenRect area;
    float pixelsPerUnit;
    float tilt;  // degrees about x
  };
  const Case cases[] = {
      {"whole screen", {}, 0, 0},
      {"below a HUD band", {0, 0, 540, 876}, 0, 0},
      {"inside a notch and a home bar", {0, 30, 540, 786}, 64, 0},
      {"beside a side bar", {100, 0, 440, 960}, 64, 0},
      {"below a band, tilted", {0, 0, 540, 876}, 0, 5},
  };
  Display::setScreenSize(540, 960);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* mainObj = GameObject::create("Main Camera");
    auto* cam = mainObj->addComponent<Camera>();
    GameObject* vcamObj = GameObject::create("PlayerCamera");
    vcamObj->transform().setRotation(glm::quat(glm::radians(glm::vec3(c.tilt, 0, 0))));
    auto* vcam = vcamObj->addComponent<FollowCamera>();
    vcam->setFollowOffset({0, 1, -12});
    vcam->setPixelsPerUnit(c.pixelsPerUnit);
    GameObject* player = GameObject::create("Player");
    player->transform().setPosition({3, 2, 0});
    vcam->setFollow(&player->transform());
    frames(1);
    // Where the plain framing puts the target, and a point one unit to the side of it.
    const glm::vec3 plain = cam->worldToScreenPoint(player->transform().position());
    const float scale =
        cam->worldToScreenPoint(player->transform().position() + glm::vec3(1, 0, 0)).x - plain.x;
    vcam->setFramedArea(c.area);
    frames(30);  // the move eases in
    frames(120);
    const glm::vec3 framed = cam->worldToScreenPoint(player->transform().position());
    const glm::vec2 areaCentre =
        c.area.width > 0 ? glm::vec2(c.area.x + c.area.width / 2, c.area.y + c.area.height / 2)
                         : glm::vec2(270, 480);
    EXPECT_NEAR(framed.x - areaCentre.x, plain.x - 270.0f, 0.5f);
    EXPECT_NEAR(framed.y - areaCentre.y, plain.y - 480.0f, 0.5f);
    EXPECT_NEAR(
        cam->worldToScreenPoint(player->transform().position() + glm::vec3(1, 0, 0)).x - framed.x,
        scale, 0.01f);
    if (c.pixelsPerUnit > 0) {
      EXPECT_NEAR(scale, c.pixelsPerUnit, 0.01f);
    }
    destroy(mainObj);
    destroy(vcamObj);
    destroy(player);
    frames(1);
  }
}

TEST_F(SceneTest, InstantiatedCopyKeepsRendererAndEffectSettings) {
  GameObject* tpl = GameObject::createTemplate("Ball");
  auto* r = tpl->addComponent<MeshRenderer>();
  r->setMesh(MeshKind::Sphere);
  r->setColour({1, 0.5f, 0, 1});
  auto* fx =
      GameObject::createTemplate("PoofVFX", &tpl->transform())->addComponent<ParticleSystem>();
  fx->setBurstCount(7);
  fx->setStartColor({0, 1, 0, 1});
  GameObject* copy = World::instance().instantiate(*tpl);
  auto* rc = copy->getComponent<MeshRenderer>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->mesh(), "Sphere");
  EXPECT_EQ(rc->colour(), glm::vec4(1, 0.5f, 0, 1));
  auto* fc = copy->getComponentInChildren<ParticleSystem>();
  ASSERT_NE(fc, nullptr);
  fc->play();
  EXPECT_EQ(fc->particleCount(), 7);
  EXPECT_EQ(fc->startColor(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(build().meshes.size(), 1u);  // the template itself is not in the scene
  destroyImmediate(tpl);
}
