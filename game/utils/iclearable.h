#pragma once

namespace game {

// A component that can clear its saved state.
class IClearable {
 public:
  virtual ~IClearable() = default;
  virtual void Clear() = 0;
};

}  // namespace game
