#pragma once
// Where the game's own files are: the content, the font, the window icon. They sit beside the
// executable in the install layout, <prefix>/games/gripdunk with <prefix>/share/gripdunk, and
// the build tree copies that layout (build/<preset>/app/gripdunk and build/<preset>/share/gripdunk,
// a link to the source tree's content/), so the same lookup serves an installed game, a build,
// and a copy moved elsewhere with its share/ folder. Nothing absolute is compiled in.
#include <filesystem>
#include <string>

namespace engine {

class InstallDir {
 public:
  // The folder of the running executable (symbolic links resolved); empty where the platform
  // cannot tell (web, Android), which then use the content path the build gave them.
  static std::filesystem::path executableDir();
  // <exe dir>/../share/gripdunk for the given folder of an executable.
  static std::filesystem::path shareDirFor(const std::filesystem::path& exeDir);
  // The content root of this executable: shareDirFor(executableDir()), else the build's
  // fallback. The path is given even when nothing is there; Content::checkRoot says why.
  static std::string contentDir();
};

}  // namespace engine
