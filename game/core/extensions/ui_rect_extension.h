#pragma once
// Edges of a UI rectangle moved inward from their anchors by a positive value.
#include "game/core/ui.h"

namespace game {

namespace Extensions::UiRectExtension {

engine::RectTransform& Left(engine::RectTransform& rect, float x);
engine::RectTransform& Right(engine::RectTransform& rect, float x);
engine::RectTransform& Bottom(engine::RectTransform& rect, float y);
engine::RectTransform& Top(engine::RectTransform& rect, float y);

}  // namespace Extensions::UiRectExtension

}  // namespace game
