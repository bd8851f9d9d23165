// The UI module's component types, and the loader that lets content name sprites. Their names and
// fields are defined here, and each type is listed once, in registerUiTypes.
#include "engine/ui/ui_registration.h"

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {

// Field names are given as strings beside the member pointers, so renaming a member does not
// change the name it is registered under.
ENGINE_TYPE(Button, "Button") {
  t.field("m_Interactable", &Button::m_Interactable)
      .field("m_Transition", &Button::m_Transition)
      .field("m_TargetGraphic", &Button::m_TargetGraphic)
      .field("m_NormalColor", &Button::m_NormalColor)
      .field("m_PressedColor", &Button::m_PressedColor)
      .field("m_DisabledColor", &Button::m_DisabledColor);
}
ENGINE_TYPE(Canvas, "Canvas") {
  t.field("m_ScaleFactor", &Canvas::m_ScaleFactor).field("m_SortingOrder", &Canvas::m_SortingOrder);
}
ENGINE_TYPE(CanvasGroup, "CanvasGroup") {
  t.field("m_Alpha", &CanvasGroup::m_Alpha)
      .field("m_Interactable", &CanvasGroup::m_Interactable)
      .field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
}
ENGINE_TYPE(CanvasScaler, "CanvasScaler") {
  t.field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode)
      .field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution)
      .field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight)
      .field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor);
}
ENGINE_TYPE(Graphic, "Graphic") {
  t.field("m_Color", &Graphic::m_Color).field("m_RaycastTarget", &Graphic::m_RaycastTarget);
}
// Holds only what Image adds; the colour and the raycast flag are listed under Graphic.
ENGINE_TYPE(Image, "Image") {
  t.field("m_Sprite", &Image::m_Sprite)
      .field("m_FillMethod", &Image::m_FillMethod)
      .field("m_FillOrigin", &Image::m_FillOrigin)
      .field("m_FillClockwise", &Image::m_FillClockwise)
      .field("m_FillAmount", &Image::m_FillAmount);
}
// m_SyncedLocal and m_Synced are left out because they are run-time bookkeeping. m_Synced
// therefore starts false, and the first apply writes the loaded anchored position instead of
// absorbing the Transform's.
ENGINE_TYPE(RectTransform, "RectTransform") {
  t.field("m_AnchorMin", &RectTransform::m_AnchorMin)
      .field("m_AnchorMax", &RectTransform::m_AnchorMax)
      .field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
      .field("m_SizeDelta", &RectTransform::m_SizeDelta)
      .field("m_Pivot", &RectTransform::m_Pivot);
}
// Alignment packs row * 3 + column into one number: 5 is row 1, column 2, which is MiddleRight.
// Reordering the enum would change what stored numbers mean.
ENGINE_TYPE(Text, "Text") {
  t.field("m_Text", &Text::m_Text)
      .field("m_FontSize", &Text::m_FontSize)
      .field("m_Alignment", &Text::m_Alignment);
}

// A new component needs its field block above and an entry in this list. Sprite is not a
// component, so it registers a content loader instead, which lets fields that hold a sprite be
// filled from a path or a built-in name.
void registerUiTypes() {
  addTypes<Button, Canvas, CanvasGroup, CanvasScaler, Graphic, Image, RectTransform, Text>();
  Sprite::registerContentLoader();
}

}  // namespace engine
