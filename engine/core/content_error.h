#pragma once
// The error bad content raises, apart from the field tables (engine/core/reflect.h), so that a
// component that refuses its content needs no more than this.
#include <stdexcept>

namespace engine {

// Bad content: the message names the file, the JSON path and the problem.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
