#pragma once
// A component that can clear its saved state.
class IClearable {
 public:
  virtual ~IClearable() = default;
  virtual void Clear() = 0;
};
