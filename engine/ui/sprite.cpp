/*
 * Supplies UI images, either decoded from PNG files or drawn in code for names that start with the
 * built-in prefix. Built-in shapes are mostly described by a signed distance function, which
 * generate samples per pixel and coverage turns into alpha. Finished built-ins are kept in an
 * engine part, so later requests for a name share one instance. The content loader picks between
 * the two sources by looking at the last part of the path.
 */
#include "engine/ui/sprite.h"
#include "engine/core/engine_part.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "engine/content/content.h"
#include "engine/platform/file_system.h"
#include "engine/render/bitmap.h"

namespace engine {

namespace {
constexpr std::string_view kBuiltinPrefix = "builtin:";

// Coverage of a pixel by a shape given its signed distance (negative inside), with a one-pixel
// soft edge so the shapes stay smooth when scaled.
std::uint8_t coverage(float distance) {
  // The edge is spread over one pixel: a distance of -0.5 or less gives 255, 0 gives 128 and 0.5
  // or more gives 0.
  const float c = std::clamp(0.5f - distance, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

// Samples at pixel centres, hence the added 0.5. Colour is white even where alpha is 0, so only
// alpha carries the shape and a tint applies evenly.
std::shared_ptr<Sprite> generate(std::string name, int size, glm::vec4 border,
                                 const std::function<float(glm::vec2)>& distance) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] =
          coverage(distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
    }
  return std::make_shared<Sprite>(std::move(name), size, size, std::move(px), border);
}

// Takes the name without its prefix, but the sprite is given the full name. An unknown name gives
// null.
std::shared_ptr<Sprite> makeBuiltin(std::string_view which) {
  const std::string name = std::string(kBuiltinPrefix) + std::string(which);
  constexpr int n = 64;
  const glm::vec2 c(n * 0.5f);
  if (which == "white") {
    return std::make_shared<Sprite>(name, 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
  }
  if (which == "circle") {
    return generate(name, n, glm::vec4(0.0f),
                    [c](glm::vec2 p) { return glm::length(p - c) - n * 0.5f; });
  }
  if (which == "ring") {
    constexpr float kWidth = 5.0f;
    return generate(name, n, glm::vec4(0.0f), [c](glm::vec2 p) {
      // The band's middle lies at radius 29.5 (32 - 2.5) with 2.5 on either side, so the ring
      // covers radii 27 to 32 and just touches the image's edge.
      return std::abs(glm::length(p - c) - (n * 0.5f - kWidth * 0.5f)) - kWidth * 0.5f;
    });
  }
  if (which == "rounded") {
    constexpr float kRadius = 16.0f;
    return generate(name, n, glm::vec4(kRadius), [c](glm::vec2 p) {
      // Distance to an inner square of half-size 16, grown by the radius of 16. At the middle of
      // the right edge, (64, 32), q is (16, -16) and the result is 16 + 0 - 16 = 0, right on the
      // outline.
      const glm::vec2 q = glm::abs(p - c) - glm::vec2(n * 0.5f - kRadius);
      return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
             kRadius;
    });
  }
  if (which == "button") {
    // A rounded key with a darker lip along its bottom and a lighter band along its top, so a
    // tinted button reads as raised; the corners slice like "rounded".
    constexpr float kRadius = 16.0f;
    constexpr int kLip = 7;
    std::shared_ptr<Sprite> s = generate(name, n, glm::vec4(kRadius), [c](glm::vec2 p) {
      const glm::vec2 q = glm::abs(p - c) - glm::vec2(n * 0.5f - kRadius);
      return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
             kRadius;
    });
    std::vector<std::uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        std::uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
        // Row 0 is the bottom: rows 0 to 6 form the dark lip, rows 54 to 63 the light band, and
        // the rest is the mid grey.
        const std::uint8_t grey = y < kLip ? 150 : y >= n - 10 ? 255 : 232;
        p[0] = p[1] = p[2] = grey;
        // Alpha comes from the rounded shape, so the shading does not alter the outline.
        p[3] = s->pixel(x, y)[3];
      }
    return std::make_shared<Sprite>(name, n, n, std::move(px), glm::vec4(kRadius));
  }
  if (which == "arrow") {
    // Apex at the top centre, base along the bottom edge.
    return generate(name, n, glm::vec4(0.0f), [](glm::vec2 p) {
      const glm::vec2 a(n * 0.5f, n), b(0.0f, 0.0f), d(n, 0.0f);
      auto edge = [&](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 e = glm::normalize(to - from);
        return (p - from).x * e.y -
               (p - from).y * e.x;  // > 0 right of the edge, outside when counter-clockwise
      };
      // A point is inside only when it is inside all three edges, so the largest distance decides.
      // At (32, 10) the base gives -10 and the slanted sides about -24, so the result is -10.
      return std::max({edge(b, d), edge(d, a), edge(a, b)});
    });
  }
  return nullptr;
}
}  // namespace

// The pixel vector must hold width * height * 4 bytes, since pixel() computes its index from the
// dimensions alone.
Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
               glm::vec4 border)
    : m_Name(std::move(name)),
      m_Width(width),
      m_Height(height),
      m_Rgba(std::move(rgba)),
      m_Border(border) {}

// Coordinates outside the image read as transparent black.
glm::u8vec4 Sprite::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return glm::u8vec4(0);
  const std::uint8_t* p = &m_Rgba[(static_cast<size_t>(y) * m_Width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The border stays at its default of zero, so a sprite loaded from a file has no sliced edges.
std::shared_ptr<Sprite> Sprite::loadPng(const std::string& file, const std::string& name,
                                        std::string* error) {
  Bitmap image;  // rows bottom-up, as the renderer's run
  std::string why;
  if (!loadBitmap(file, image, &why)) {
    if (error) *error = "cannot read \"" + file + "\" as a PNG image (" + why + ")";
    return nullptr;
  }
  return std::make_shared<Sprite>(name, image.width, image.height, std::move(image.rgba));
}

bool Sprite::isBuiltinName(std::string_view name) {
  // substr shortens itself for names briefer than the prefix, so those simply compare unequal.
  return name.substr(0, kBuiltinPrefix.size()) == kBuiltinPrefix;
}

namespace {
struct BuiltinCache final : EnginePart {
  static constexpr PartId kPart = PartId::Sprites;
  // Owning pointers keep each built-in alive as long as the cache. The transparent std::less<>
  // allows lookup by string_view without building a string.
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};
}  // namespace

std::unique_ptr<EnginePart> Sprite::makeCache() { return std::make_unique<BuiltinCache>(); }

std::shared_ptr<Sprite> Sprite::builtin(std::string_view name) {
  if (!isBuiltinName(name)) return nullptr;
  auto& cache = enginePart<BuiltinCache>().sprites;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Sprite> s = makeBuiltin(name.substr(kBuiltinPrefix.size()));
  // Unknown names are not stored, so they cannot fill the cache with nulls.
  if (s) cache.emplace(std::string(name), s);
  return s;
}

void Sprite::registerContentLoader() {
  // The static initialiser runs once, so repeated calls register the loader a single time.
  static const bool done = [] {
    Content::registerLoader(
        typeid(Sprite), [](const std::string& fullPath) -> std::shared_ptr<void> {
          // Content hands over root + "/" + the path; a built-in name is the last part.
          const size_t slash = fullPath.find_last_of('/');
          const std::string_view last =
              std::string_view(fullPath).substr(slash == std::string::npos ? 0 : slash + 1);
          // For "root/builtin:ring" the last part is "builtin:ring". An unknown built-in returns
          // null here, whereas an unreadable PNG throws ContentError below.
          if (isBuiltinName(last)) return builtin(last);
          std::string error;
          auto s = loadPng(fullPath, fullPath, &error);
          if (!s) throw ContentError(error);
          return s;
        });
    return true;
  }();
  (void)done;
}

}  // namespace engine
