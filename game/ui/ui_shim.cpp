// SHIM registrations for the stand-in UI types (see ui.h); gone once the engine's UI is merged.
#include "game/ui/ui.h"

#ifdef GRIPDUNK_UI_SHIM
namespace engine {
// This and the registrations below are compiled only when the shim macro is defined; otherwise
// this file registers nothing. Each string is paired with the member pointer it stands for, so
// renaming a member means changing both.
ENGINE_REGISTER(RectTransform, "RectTransform") {
  t.field("m_AnchorMin", &RectTransform::m_AnchorMin)
      .field("m_AnchorMax", &RectTransform::m_AnchorMax)
      .field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
      .field("m_SizeDelta", &RectTransform::m_SizeDelta)
      .field("m_Pivot", &RectTransform::m_Pivot);
}
ENGINE_REGISTER(Graphic, "Graphic") { t.field("m_Color", &Graphic::m_Color).field("m_RaycastTarget", &Graphic::m_RaycastTarget); }
// Only the sprite and fill fields are listed here; the colour and raycast flag are registered
// under Graphic.
ENGINE_REGISTER(Image, "Image") { t.field("m_Sprite", &Image::m_Sprite).field("m_FillMethod", &Image::m_FillMethod).field("m_FillAmount", &Image::m_FillAmount); }
ENGINE_REGISTER(CanvasGroup, "CanvasGroup") {
  t.field("m_Alpha", &CanvasGroup::m_Alpha)
      .field("m_Interactable", &CanvasGroup::m_Interactable)
      .field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
}
// CanvasGroup registers a field of the same name, but the two are separate members of separate
// types.
ENGINE_REGISTER(Button, "Button") { t.field("m_Interactable", &Button::m_Interactable); }
ENGINE_REGISTER(Text, "Text") { t.field("m_Text", &Text::m_Text).field("m_FontSize", &Text::m_FontSize); }
ENGINE_REGISTER(Canvas, "Canvas") { t.field("m_ScaleFactor", &Canvas::m_ScaleFactor).field("m_SortingOrder", &Canvas::m_SortingOrder); }
// The m_ScaleFactor here is the scaler's own member, distinct from the one registered for Canvas.
ENGINE_REGISTER(CanvasScaler, "CanvasScaler") {
  t.field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode)
      .field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution)
      .field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight)
      .field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor);
}
}  // namespace engine
#endif
