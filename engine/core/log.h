#pragma once
// The engine's log: three levels, a pluggable sink (tests capture lines), a minimum level.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
 public:
  static void setLevel(LogLevel level);
  static LogLevel level();
  // Replaces the sink and returns the previous one; an empty sink restores stderr output.
  static LogSink setSink(LogSink sink);
  static void write(LogLevel level, std::string_view message);

  // Parses "info", "warning" (or "warn"), "error", "off". Returns false on anything else.
  static bool parseLevel(std::string_view text, LogLevel& out);
  static const char* levelName(LogLevel level);
};

inline void logInfo(std::string_view msg) { Log::write(LogLevel::Info, msg); }
inline void logWarning(std::string_view msg) { Log::write(LogLevel::Warning, msg); }
inline void logError(std::string_view msg) { Log::write(LogLevel::Error, msg); }

template <typename... A>
void logInfo(fmt::format_string<A...> f, A&&... a) {
  if (Log::level() <= LogLevel::Info)
    Log::write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void logWarning(fmt::format_string<A...> f, A&&... a) {
  if (Log::level() <= LogLevel::Warning)
    Log::write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void logError(fmt::format_string<A...> f, A&&... a) {
  if (Log::level() <= LogLevel::Error)
    Log::write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine
