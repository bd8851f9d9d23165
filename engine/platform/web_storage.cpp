#include "engine/platform/web_storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void WebStorage::fileWritten([[maybe_unused]] const char* path) {
#if defined(__EMSCRIPTEN__)
  // The JavaScript inside EM_ASM is not C++: the formatter keeps out of it.
  // clang-format off
  EM_ASM({ if (Module.gripdunkFileWritten) Module.gripdunkFileWritten(UTF8ToString($0)); }, path);
  // clang-format on
#endif
}

}  // namespace engine
