#pragma once
// How wide a label's text comes out, for UI that sizes itself to its text. Measured with the UI
// font the renderer draws with (loaded on first use, also headless); without a font, an
// estimate of 0.6 em per character.
#include <string_view>

namespace engine::text_metrics {

// Width of one line of UTF-8 text at `fontSize` canvas units, in canvas units.
float lineWidth(std::string_view utf8, float fontSize);

}  // namespace engine::text_metrics
