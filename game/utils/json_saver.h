#pragma once
// Records as JSON files in the data directory, one file per id: <data dir>/<id>. An id must be a
// plain file name; anything that could leave the directory is refused before any file access.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/platform/data_dir.h"

struct JsonSaverMaintenance;

class JsonSaver : public engine::Component {
  ENGINE_COMPONENT(JsonSaver, engine::Component)

 public:
  // The data directory, looked up on first use and kept.
  const std::string& SavePath();

  // False (and saveData empty) when nothing is saved under id, or the file does not parse; a
  // file that does not parse is logged and left where it is.
  template <typename T>
  bool HasSave(std::optional<T>& saveData, const std::string& id) {
    saveData.reset();
    std::string text;
    if (!readSave(id, text)) return false;
    try {
      saveData.emplace(nlohmann::json::parse(text).get<T>());
      return true;
    } catch (const std::exception& e) {
      saveData.reset();
      engine::logError("JsonSaver: the save \"{}\" does not parse ({}); it is left in place", id, e.what());
      return false;
    }
  }

  template <typename T>
  void Save(const T& saveData, const std::string& id) {
    writeSave(id, nlohmann::json(saveData).dump());
  }

  void ClearSave(const std::string& id);

  // The file of an id, or none (with an error log) for an id that is not a plain file name.
  std::optional<std::filesystem::path> filePath(const std::string& id);
  static bool isValidId(const std::string& id);

 private:
  friend struct JsonSaverMaintenance;
  // Asks every clearable component in the scene to clear itself.
  void clearSavings();
  bool readSave(const std::string& id, std::string& out);
  void writeSave(const std::string& id, const std::string& text);

  std::string m_SavePath;
};
