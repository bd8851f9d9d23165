#include "engine/platform/web_storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void WebStorage::flush() {
#if defined(__EMSCRIPTEN__)
  EM_ASM({ if (Module.gripdunkFlushSaves) Module.gripdunkFlushSaves(); });
#endif
}

}  // namespace engine
