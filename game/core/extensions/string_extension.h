#pragma once
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace game {

namespace Extensions {

class StringExtension {
 public:
  // Composite formatting: "{0}", "{1}"... replaced by the arguments in order. A format that
  // does not fit its arguments (a missing one, a stray brace) is logged and given back as it is.
  template <typename... A>
  static std::string Formatted(std::string_view format, const A&... args) {
    try {
      return fmt::vformat(format, fmt::make_format_args(args...));
    } catch (const fmt::format_error& e) {
      engine::logError("StringExtension.Formatted: \"{}\" cannot be formatted ({})", format,
                       e.what());
      return std::string(format);
    }
  }
};

}  // namespace Extensions

}  // namespace game
