#pragma once
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Extensions {

class StringExtension {
 public:
  // Composite formatting: "{0}", "{1}"... replaced by the arguments in order.
  template <typename... A>
  static std::string Formatted(std::string_view format, const A&... args) {
    return fmt::vformat(format, fmt::make_format_args(args...));
  }
};

}  // namespace Extensions
