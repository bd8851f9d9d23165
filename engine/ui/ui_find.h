#pragma once
// Finding UI objects by name, for automation ("tap NAME" in scripts) and tests.
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

// The active RectTransform whose object is named `name`, topmost first (reverse draw order over
// the enabled canvases). The name may be a path of names ending in the wanted object,
// "Popup_LevelWin/Button", to tell same-named objects apart.
RectTransform* findUiRect(std::string_view name);
// The centre of that rectangle in screen pixels: where a tap on it lands.
std::optional<glm::vec2> uiTapPoint(std::string_view name);

}  // namespace engine
