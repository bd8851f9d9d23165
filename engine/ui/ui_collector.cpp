/*
 * Converts the canvases' draw list into UiDraw records for the renderer and later hands over the
 * pixels of the sprites those records name. collect first syncs all canvases, then projects each
 * rectangle to screen corners and fills in image or text data. It also remembers each sprite it
 * meets in m_Sprites, which spritePixels searches by name. install connects both methods to the
 * scene and the renderer.
 */
#include "engine/ui/ui_collector.h"

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Image's fill values are the renderer's by design; this keeps them honest.
static_assert(static_cast<int>(Image::FillMethod::Horizontal) ==
              static_cast<int>(FillMethod::Horizontal));
// collect casts one enum to the other through int, so a reordering on either side has to stop the
// build.
static_assert(static_cast<int>(Image::FillMethod::Vertical) ==
              static_cast<int>(FillMethod::Vertical));
static_assert(static_cast<int>(Image::FillMethod::Radial360) ==
              static_cast<int>(FillMethod::Radial360));

// Indexed by Text's horizontal and vertical alignment numbers, so the order here must match them:
// left to right, upper to lower.
const TextAlignH kAlignH[3] = {TextAlignH::Left, TextAlignH::Center, TextAlignH::Right};
const TextAlignV kAlignV[3] = {TextAlignV::Top, TextAlignV::Middle, TextAlignV::Bottom};

}  // namespace

void UiCollector::collect(std::vector<UiDraw>& out) {
  // Moves made through Transforms this frame are taken into the layout before drawing.
  Canvas::syncAll();
  const TypeInfo& imageType = Image::staticType();
  const TypeInfo& textType = Text::staticType();
  for (const UiDrawItem& item : Canvas::drawList()) {
    if (!item.rectTransform || !item.graphic) continue;
    const glm::vec4 colour = item.graphic->drawColor(item.groupAlpha);
    // Fully transparent graphics are dropped before any corner or text work.
    if (colour.w <= 0.0f) continue;
    const glm::mat4& m = item.rectTransform->transform().localToWorld();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec2 a = item.rect.min, b = item.rect.max();
    UiDraw d;
    d.corners = {at(a.x, a.y), at(a.x, b.y), at(b.x, b.y), at(b.x, a.y)};
    d.colour = colour;
    // Screen pixels per canvas unit: the scale factor times any scale on the way down.
    const float pxPerUnit = glm::length(glm::vec3(m[0]));
    const TypeInfo& type = item.graphic->type();
    if (type.isA(imageType)) {
      const auto* image = static_cast<const Image*>(item.graphic);
      if (const SpritePtr& sprite = image->sprite()) {
        d.sprite = sprite->name();
        // The entry is a weak pointer, so the map does not keep a sprite alive. Assigning on every
        // pass makes a name point to the sprite drawn most recently under it.
        m_Sprites[d.sprite] = sprite;
        d.sliceBorder = sprite->border();
        d.sliceScale = pxPerUnit;
      }
      d.fill = static_cast<FillMethod>(static_cast<int>(image->fillMethod()));
      d.fillOrigin = image->fillOrigin();
      d.fillClockwise = image->fillClockwise();
      d.fillAmount = image->fillAmount();
    } else if (type.isA(textType)) {
      const auto* text = static_cast<const Text*>(item.graphic);
      if (text->text().empty()) continue;
      d.isText = true;
      d.text = text->text();
      d.fontSize = text->fontSize() * pxPerUnit;
      // The font size already includes the x scale, so only the ratio of y to x is left. With x
      // scale 2, y scale 3 and size 32, the font is 64 pixels and this is 1.5. A zero x scale
      // would divide by zero, hence the test.
      d.textScaleY = pxPerUnit > 0.0f ? glm::length(glm::vec3(m[1])) / pxPerUnit : 0.0f;
      d.alignH = kAlignH[glm::clamp(text->horizontalAlignment(), 0, 2)];
      d.alignV = kAlignV[glm::clamp(text->verticalAlignment(), 0, 2)];
    } else {
      // A graphic that is neither an image nor a text yields no draw.
      continue;
    }
    out.push_back(std::move(d));
  }
}

bool UiCollector::spritePixels(const std::string& name, Bitmap& out) const {
  auto it = m_Sprites.find(name);
  std::shared_ptr<const Sprite> sprite = it != m_Sprites.end() ? it->second.lock() : nullptr;
  // A built-in can be fetched again by name when its entry has expired or was never made; other
  // names then fail.
  if (!sprite && Sprite::isBuiltinName(name)) sprite = Sprite::builtin(name);
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return false;
  out.width = sprite->width();
  out.height = sprite->height();
  out.rgba = sprite->pixels();
  return true;
}

// Both callbacks capture this, so the collector must stay at the same address for as long as
// either may be called.
void UiCollector::install(SceneRenderer& scene, Renderer& renderer) {
  scene.setUiCollector([this](std::vector<UiDraw>& out) { collect(out); });
  renderer.setTextureProvider(
      [this](const std::string& name, Bitmap& out) { return spritePixels(name, out); });
}

}  // namespace engine
