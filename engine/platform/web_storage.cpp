#include "engine/platform/web_storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void WebStorage::fileWritten([[maybe_unused]] const char* path) {
#if defined(__EMSCRIPTEN__)
  EM_ASM({ if (Module.gripdunkFileWritten) Module.gripdunkFileWritten(UTF8ToString($0)); }, path);
#endif
}

}  // namespace engine
