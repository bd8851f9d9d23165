// UI built from content JSON, copied by instantiate, found by name and tapped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_find.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include "tests/support/engine_fixture.h"
#pragma GCC diagnostic pop

using namespace engine;

namespace {

// The numbers here feed the expected values in the test below. Enums are written as integers, such
// as fill method 3 for Radial360 and alignment 5 for MiddleRight. The button names its graphic by
// a path that starts below the root, so the reference has to be resolved once the whole tree is
// known, as Label comes after the Button that names it.
const char* kHud = R"({
  "name": "Hud",
  "components": [
    {"type": "Canvas", "m_SortingOrder": 2},
    {"type": "CanvasScaler", "m_ReferenceResolution": [540, 960], "m_MatchWidthOrHeight": 1}
  ],
  "children": [
    {"name": "Popup",
     "components": [
       {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
       {"type": "CanvasGroup", "m_Alpha": 0.5, "m_Interactable": true}
     ],
     "children": [
       {"name": "Ok",
        "components": [
          {"type": "RectTransform", "m_AnchorMin": [0.5, 0], "m_AnchorMax": [0.5, 0], "m_Pivot": [0.5, 0],
           "m_AnchoredPosition": [0, 40], "m_SizeDelta": [200, 80]},
          {"type": "Image", "m_Sprite": "builtin:rounded", "m_Color": "#ff800080", "m_FillMethod": 3,
           "m_FillOrigin": 2, "m_FillClockwise": false, "m_FillAmount": 0.25},
          {"type": "Button", "m_TargetGraphic": "Popup/Ok/Label", "m_Transition": 0}
        ],
        "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
            {"type": "Text", "m_Text": "OK", "m_FontSize": 40, "m_Alignment": 5, "m_RaycastTarget": false}
          ]}
        ]},
       {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "m_Sprite": "icon.png"}]}
     ]}
  ]
})";

// Gives each test a content root of its own on disk holding one small PNG, on a 1080 x 1920
// screen.
class UiContent : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Display::setScreenSize(1080, 1920);
    // The process id keeps test processes running side by side from writing to or deleting each
    // other's directory.
    m_Dir = std::filesystem::temp_directory_path() / ("gd_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    // Sprite names that are files, such as icon.png, are looked up under this root, so it must be
    // set before a template is built.
    Content::setRoot(m_Dir.string());
    // 2 x 3 pixels, top row red, the rest blue.
    std::vector<unsigned char> px(2 * 3 * 4, 0);
    // Pixels 0 and 1 are the top row and get channel 0, red; pixels 2 to 5 get channel 2, blue.
    // All get full alpha.
    for (int i = 0; i < 6; ++i) {
      px[i * 4 + (i < 2 ? 0 : 2)] = 255;
      px[i * 4 + 3] = 255;
    }
    // The arguments after the path are width 2, height 3, 4 channels, the pixels and the bytes in
    // a row, 2 * 4.
    stbi_write_png((m_Dir / "icon.png").c_str(), 2, 3, 4, px.data(), 2 * 4);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the files go first, then the engine.
    std::filesystem::remove_all(m_Dir);
    EngineTest::TearDown();
  }
  std::filesystem::path m_Dir;
};

TEST_F(UiContent, LoadsInstantiatesLaysOutAndTapsByName) {
  GameObject* tmpl = Content::buildTemplate(kHud, "hud.json");
  GameObject* hud = World::instance().instantiate(*tmpl);
  // The template is gone before anything is checked, so the copy has to stand on its own and
  // cannot lean on the template's objects.
  destroyImmediate(tmpl);
  ASSERT_NE(hud, nullptr);

  Canvas* canvas = hud->getComponent<Canvas>();
  EXPECT_EQ(canvas->sortingOrder(), 2);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);  // 1920 / 960, matching height
  GameObject* ok = hud->transform().find("Popup")->find("Ok")->gameObject();
  auto* image = ok->getComponent<Image>();
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite()->name(), "builtin:rounded");
  EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
  EXPECT_EQ(image->fillOrigin(), 2);
  EXPECT_FALSE(image->fillClockwise());
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  // The colour's last two hex digits, 80, are an alpha of 128 out of 255. The group above halves
  // it, to about 0.251.
  EXPECT_NEAR(image->drawColor().w, 0.5f * 128 / 255.0f, 1e-5f);  // its own alpha times the group's
  auto* label = ok->transform().find("Label")->gameObject()->getComponent<Text>();
  EXPECT_EQ(label->text(), "OK");
  EXPECT_EQ(label->alignment(), Text::Alignment::MiddleRight);
  auto* button = ok->getComponent<Button>();
  // Label is the button's child, not its own Image, so this also shows that the path was followed
  // rather than a default taken.
  EXPECT_EQ(button->targetGraphic(), label);  // the reference points into the copy
  EXPECT_EQ(button->transition(), Button::Transition::None);

  // The PNG keeps its pixels, bottom row first.
  auto icon =
      hud->transform().find("Popup")->find("Icon")->gameObject()->getComponent<Image>()->sprite();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 2);
  EXPECT_EQ(icon->height(), 3);
  // The sprite's y counts up from the bottom while the file's rows count down from the top, so y 2
  // is file row 0, the red one, and y 0 is file row 2.
  EXPECT_EQ(icon->pixel(0, 0), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(icon->pixel(1, 2), glm::u8vec4(255, 0, 0, 255));

  // 200 x 80 canvas units at scale 2, 40 units above the bottom centre.
  const auto corners = ok->getComponent<RectTransform>()->worldCorners();
  // The button is 400 x 160 pixels, centred on x 540 with its lower edge at 40 * 2 = 80. That
  // gives 540 - 200 = 340 to 740 across and 80 to 240 up.
  EXPECT_EQ(corners[0], glm::vec2(340, 80));
  EXPECT_EQ(corners[2], glm::vec2(740, 240));
  // The tap point is the middle of the rectangle: (340 + 740) / 2 = 540 and (80 + 240) / 2 = 160.
  auto at = uiTapPoint("Popup/Ok");
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, glm::vec2(540, 160));
  // A bare name and the full path from the root both find the button, but a path with the wrong
  // parent finds nothing even though an Ok exists.
  EXPECT_EQ(findUiRect("Ok"), findUiRect("Hud/Popup/Ok"));
  EXPECT_EQ(findUiRect("Other/Ok"), nullptr);

  int clicks = 0;
  button->onClick.add([&] { ++clicks; });
  // Press and release both arrive before the one frame that follows, so a tap shorter than a frame
  // must still count, and count once. The label over the button has its raycast target off, so it
  // does not take the tap.
  Input::sink().pointerDown(*at, 0);
  Input::sink().pointerUp(*at, 0);
  World::instance().frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiContent, BadSpritesNameTheFileAndField) {
  // One name fails among the built-in sprites, the other as a file that is not in the content
  // root.
  const char* bad[] = {
      R"({"name": "A", "components": [{"type": "Image", "m_Sprite": "builtin:nope"}]})",
      R"({"name": "A", "components": [{"type": "Image", "m_Sprite": "missing.png"}]})",
  };
  for (const char* json : bad) {
    try {
      Content::buildTemplate(json, "bad.json");
      // Reached only if the build did not throw; without it a bad sprite that loaded quietly would
      // let the test pass.
      ADD_FAILURE() << "loaded " << json;
    } catch (const ContentError& e) {
      const std::string m = e.what();
      // The message has to carry the name given to buildTemplate and the JSON field, so that an
      // author can find the mistake.
      EXPECT_NE(m.find("bad.json"), std::string::npos) << m;
      EXPECT_NE(m.find("m_Sprite"), std::string::npos) << m;
    }
  }
}

using Sprites = testsupport::EngineTest;

TEST_F(Sprites, BuiltinsAreSharedAndShaped) {
  auto circle = Sprite::builtin("builtin:circle");
  ASSERT_TRUE(circle);
  // Asking twice gives the same sprite, not an equal copy.
  EXPECT_EQ(circle, Sprite::builtin("builtin:circle"));
  // The shapes are checked through alpha at a few telling pixels: 255 is inside the shape and 0
  // outside.
  EXPECT_EQ(circle->pixel(32, 32).w, 255);
  EXPECT_EQ(circle->pixel(0, 0).w, 0);
  auto rounded = Sprite::builtin("builtin:rounded");
  EXPECT_EQ(rounded->pixel(0, 0).w, 0);     // a cut corner
  EXPECT_EQ(rounded->pixel(0, 32).w, 255);  // a straight edge
  // All four sides keep 16 pixels, so slicing can stretch the middle without distorting the
  // rounded corners.
  EXPECT_EQ(rounded->border(), glm::vec4(16.0f));
  auto ring = Sprite::builtin("builtin:ring");
  // The hole in the middle is what sets the ring apart from the circle, which is solid at this
  // pixel.
  EXPECT_EQ(ring->pixel(32, 32).w, 0);
  EXPECT_EQ(ring->pixel(1, 32).w, 255);
  auto arrow = Sprite::builtin("builtin:arrow");
  EXPECT_EQ(arrow->pixel(32, 60).w, 255);  // just under the apex
  // The same height as the apex check but far to the left, where the narrowing tip leaves the
  // sprite empty.
  EXPECT_EQ(arrow->pixel(2, 60).w, 0);
  // The button keeps the rounded outline and slicing, with a darker lip at the bottom (row 0 is
  // the bottom) and a lighter band at the top than its face.
  auto button = Sprite::builtin("builtin:button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->border(), glm::vec4(16.0f));
  EXPECT_EQ(button->pixel(0, 0).w, 0);
  EXPECT_EQ(button->pixel(0, 32).w, 255);
  EXPECT_LT(button->pixel(32, 2).x, button->pixel(32, 32).x);
  EXPECT_GT(button->pixel(32, 60).x, button->pixel(32, 32).x);
  EXPECT_EQ(Sprite::builtin("builtin:white")->pixel(1, 1), glm::u8vec4(255));
  // The prefix is part of the name; without it the lookup gives null.
  EXPECT_EQ(Sprite::builtin("circle"), nullptr);
}

}  // namespace
