#pragma once
// An image for the UI: RGBA8 pixels kept in memory for the renderer, rows bottom-up.
// Content names a sprite by its path (a PNG file) or by a built-in name:
//   "builtin:white"    plain white (tinted by the image's colour)
//   "builtin:circle"   a filled disc
//   "builtin:ring"     a circle outline
//   "builtin:rounded"  a rounded square (its border marks the corners that should not stretch)
//   "builtin:arrow"    a triangle pointing up
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EnginePart;

class Sprite {
 public:
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
         glm::vec4 border = glm::vec4(0.0f));

  // The path or built-in name; the renderer keys its texture by it.
  const std::string& name() const { return m_Name; }
  int width() const { return m_Width; }
  int height() const { return m_Height; }
  glm::vec2 size() const { return {static_cast<float>(m_Width), static_cast<float>(m_Height)}; }
  const std::vector<std::uint8_t>& pixels() const { return m_Rgba; }
  // RGBA of one pixel, (0, 0) the bottom-left.
  glm::u8vec4 pixel(int x, int y) const;
  // Left, bottom, right, top in pixels: the edges a sliced draw keeps unstretched.
  glm::vec4 border() const { return m_Border; }

  // Null (with the reason in *error) when the file is missing or not a PNG.
  static std::shared_ptr<Sprite> loadPng(const std::string& file, const std::string& name,
                                         std::string* error = nullptr);
  // One shared instance per built-in name; null for an unknown name.
  static std::shared_ptr<Sprite> builtin(std::string_view name);
  static std::unique_ptr<EnginePart> makeCache();  // the engine owns the built-in sprites
  static bool isBuiltinName(std::string_view name);

  // Lets content fields of type std::shared_ptr<Sprite> load paths and built-in names.
  static void registerContentLoader();

 private:
  std::string m_Name;
  int m_Width = 0, m_Height = 0;
  std::vector<std::uint8_t> m_Rgba;
  glm::vec4 m_Border{0.0f};
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
