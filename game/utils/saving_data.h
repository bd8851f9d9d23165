#pragma once

namespace game {

// Base of the records JsonSaver keeps. Records give nlohmann::json to_json/from_json.
class SavingData {
 public:
  virtual ~SavingData() = default;
};

}  // namespace game
