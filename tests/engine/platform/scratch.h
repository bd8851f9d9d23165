#pragma once
// Test helpers shared by the platform and audio suites: a scratch directory that the data
// directory points at, and a capture of log lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"

namespace scratch {

inline std::filesystem::path makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/gripdunk-test-XXXXXX";
  if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
  return tmpl;
}

using testsupport::slurp;
using testsupport::spit;

// Matches `text` against `pattern`, where '9' stands for any digit and every other character
// for itself. (std::regex trips GCC 12's maybe-uninitialized warning in optimised builds.)
inline bool matchesDigits(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '9' ? (text[i] < '0' || text[i] > '9') : text[i] != pattern[i]) return false;
  }
  return true;
}

struct LogLine {
  engine::LogLevel level;
  std::string text;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    m_Previous = engine::Log::setSink([this](engine::LogLevel l, std::string_view m) {
      lines.push_back({l, std::string(m)});
    });
  }
  ~LogCapture() { engine::Log::setSink(std::move(m_Previous)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> at(engine::LogLevel level) const {
    std::vector<LogLine> out;
    for (const auto& l : lines)
      if (l.level == level) out.push_back(l);
    return out;
  }

  std::vector<LogLine> lines;

 private:
  engine::LogSink m_Previous;
};

// Holds the advisory lock of a data directory as another running copy of the game would; returns
// the descriptor to close (which releases it), or -1.
inline int holdDataDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

// An engine on a fresh scratch data directory, made for the test and dropped after it.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Engine = std::make_unique<testsupport::ScopedEngine>();
    m_Root = m_Engine->root();
    m_Dir = m_Root / "data";
    engine::DataDir::path();  // created, as on first use
  }
  void TearDown() override { m_Engine.reset(); }
  std::vector<std::string> listDir() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_Dir))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path m_Root;
  std::filesystem::path m_Dir;

 private:
  std::unique_ptr<testsupport::ScopedEngine> m_Engine;
};

}  // namespace scratch
