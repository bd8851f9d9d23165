// SHIM registrations for the stand-in UI types (see ui.h); gone once the engine's UI is merged.
#include "game/ui/ui.h"

#ifdef GRIPDUNK_UI_SHIM
namespace engine {
ENGINE_REGISTER(RectTransform, "RectTransform") {}
ENGINE_REGISTER(Image, "Image") {}
ENGINE_REGISTER(CanvasGroup, "CanvasGroup") {}
ENGINE_REGISTER(Button, "Button") {}
ENGINE_REGISTER(Text, "Text") {}
}  // namespace engine
#endif
