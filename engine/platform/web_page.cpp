#include "engine/platform/web_page.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>

#include "engine/platform/display.h"

// The JavaScript inside EM_ASM is not C++: the formatter keeps out of it.
// clang-format off
namespace engine {
namespace {

// The insets this page last applied, so a --safe-area of the command line stands while the
// page reports none.
bool g_safeAreaFromPage = false;

// Under Node (the wasm test runs) there is no page.
bool inPage() {
  static const bool page = EM_ASM_INT({ return typeof window !== 'undefined' && typeof document !== 'undefined'; }) != 0;
  return page;
}

}  // namespace

float WebPage::density() {
  if (!inPage()) return 0.0f;
  const double ratio = emscripten_get_device_pixel_ratio();
  return ratio > 0 ? static_cast<float>(160.0 * ratio) : 160.0f;
}

bool WebPage::hidden() {
  if (!inPage()) return false;
  EmscriptenVisibilityChangeEvent state{};
  return emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden;
}

bool WebPage::vibrate(int milliseconds) {
  if (!inPage()) return false;
  return EM_ASM_INT({ return typeof navigator.vibrate === 'function' && navigator.vibrate($0) ? 1 : 0; },
                    milliseconds) != 0;
}

bool WebPage::savesHeldElsewhere() {
  return inPage() && EM_ASM_INT({ return Module.gripdunkSavesHeldElsewhere ? 1 : 0; }) != 0;
}

void WebPage::followScreen() {
  if (!inPage()) return;
  // Left, top, right, bottom in CSS pixels, read by the page from its env() probe.
  std::array<double, 4> inset{};
  for (int i = 0; i < 4; ++i)
    inset[static_cast<size_t>(i)] =
        EM_ASM_DOUBLE({ return Module.gripdunkSafeAreaInset ? Module.gripdunkSafeAreaInset($0) : 0; }, i);
  const bool any = inset[0] > 0 || inset[1] > 0 || inset[2] > 0 || inset[3] > 0;
  if (!any) {
    if (g_safeAreaFromPage) Display::clearSafeArea();
    g_safeAreaFromPage = false;
    return;
  }
  const float s = static_cast<float>(emscripten_get_device_pixel_ratio());
  const float w = static_cast<float>(Display::width()), h = static_cast<float>(Display::height());
  const float left = static_cast<float>(inset[0]) * s, top = static_cast<float>(inset[1]) * s;
  const float right = static_cast<float>(inset[2]) * s, bottom = static_cast<float>(inset[3]) * s;
  Display::setSafeArea({left, bottom, w - left - right, h - top - bottom});
  g_safeAreaFromPage = true;
}

void WebPage::runEnded(int exitCode) {
  EM_ASM({ if (Module.gripdunkEnded) Module.gripdunkEnded($0); }, exitCode);
}

}  // namespace engine
// clang-format on

#else

namespace engine {

float WebPage::density() { return 0.0f; }
bool WebPage::hidden() { return false; }
bool WebPage::vibrate(int) { return false; }
bool WebPage::savesHeldElsewhere() { return false; }
void WebPage::followScreen() {}
void WebPage::runEnded(int) {}

}  // namespace engine

#endif
