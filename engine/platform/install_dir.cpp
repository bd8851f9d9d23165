/*
 * Finds the content folder relative to the running executable, or falls back to a path fixed at
 * build time where the executable cannot be located.
 */
#include "engine/platform/install_dir.h"

#include <system_error>

namespace engine {

std::filesystem::path InstallDir::executableDir() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) return exe.parent_path();
#endif
  return {};
}

std::filesystem::path InstallDir::shareDirFor(const std::filesystem::path& exeDir) {
  // Normalised as text, without touching the disk: /opt/games gives /opt/share/gripdunk.
  return (exeDir / ".." / "share" / "gripdunk").lexically_normal();
}

std::string InstallDir::contentDir() {
  const std::filesystem::path exeDir = executableDir();
  if (!exeDir.empty()) return shareDirFor(exeDir).string();
    // Android reaches its packaged assets by relative paths; the web build preloads its content.
#ifdef GRIPDUNK_FALLBACK_CONTENT_DIR
  return GRIPDUNK_FALLBACK_CONTENT_DIR;
#else
  return "content";
#endif
}

}  // namespace engine
