/*
 * Turns a save id into a path and guards the reads, writes and deletes of that file. Each of these
 * starts with filePath, so a refused id stops there. Writes and deletes must then pass mayWrite,
 * while reads skip it and still work when another copy holds the directory. Failures are logged
 * and not passed on, so Save and ClearSave give their caller no result to test.
 */
#include "game/utils/json_saver.h"

#include "engine/core/world.h"
#include "engine/platform/file_system.h"
#include "game/core/platform.h"
#include "game/utils/iclearable.h"

namespace game {

const std::string& JsonSaver::SavePath() {
  if (m_SavePath.empty()) m_SavePath = engine::DataDir::path().string();
  return m_SavePath;
}

namespace {
bool isPlainFileName(const std::string& id) {
  // "." and ".." contain no separator, so the search below would let them through, yet they name
  // the directory itself and its parent.
  if (id.empty() || id == "." || id == "..") return false;
  // The explicit length 3 keeps the NUL in the search set; without it the string would end there
  // and just the two slashes would be refused.
  return id.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
}  // namespace

bool JsonSaver::isValidId(const std::string& id) {
  return isPlainFileName(id) && !engine::DataDir::isReservedName(id);
}

std::optional<std::filesystem::path> JsonSaver::filePath(const std::string& id) {
  if (!isValidId(id)) {
    std::string shown;
    // A NUL is shown as the two characters \0, so it stays visible in the log.
    for (char c : id) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    engine::logError("JsonSaver: refused the save id \"{}\" ({})", shown,
                     isPlainFileName(id) ? "it names one of the data directory's own files"
                                         : "it must be a plain file name");
    return std::nullopt;
  }
  return std::filesystem::path(SavePath()) / id;
}

bool JsonSaver::mayWrite(const std::string& id, const char* what) {
  if (!engine::DataDir::heldByAnotherCopy()) return true;
  engine::logError(
      "JsonSaver: the save \"{}\" was not {}: another copy of the game holds the data directory",
      id, what);
  return false;
}

bool JsonSaver::readSave(const std::string& id, std::string& out) {
  auto path = filePath(id);
  if (!path) return false;
  engine::FileContents c = engine::AtomicFile::read(*path, engine::FileKind::Save);
  // Nothing saved yet is a normal answer and is not logged, unlike a failed read; out is untouched
  // in both cases.
  if (c.outcome == engine::ReadOutcome::Missing) return false;
  if (c.outcome == engine::ReadOutcome::Failed) {
    engine::logError("JsonSaver: the save \"{}\" cannot be read ({})", id, c.error);
    return false;
  }
  out = std::move(c.data);
  return true;
}

void JsonSaver::writeRecord(const std::string& id, const nlohmann::json& doc) {
  auto path = filePath(id);
  if (!path) return;
  // Refused before the file is touched: a NaN would be written as null and a stray byte would
  // throw, and either way the record could not be loaded again.
  std::string why;
  if (!engine::JsonText::isRoundTrippable(doc, why)) {
    engine::logError(
        "JsonSaver: the save \"{}\" was not written ({}, so it could not be read back)", id, why);
    return;
  }
  if (!mayWrite(id, "written")) return;
  engine::FileStatus st = engine::AtomicFile::write(*path, doc.dump());
  if (!st) engine::logError("JsonSaver: the save \"{}\" was not written ({})", id, st.error);
}

void JsonSaver::ClearSave(const std::string& id) {
  auto path = filePath(id);
  // A refused id was already logged by filePath, so the short circuit avoids a second message.
  if (!path || !mayWrite(id, "deleted")) return;
  engine::FileStatus st = engine::FileSystem::remove(path->string());
  if (!st) engine::logError("JsonSaver: the save \"{}\" was not removed ({})", id, st.error);
}

void JsonSaver::clearSavings() {
  int count = 0;
  for (engine::Component* c : engine::World::instance().findObjectsOfType<engine::Component>()) {
    // The cast crosses from Component to the unrelated interface, so a component that also
    // inherits IClearable is found without registering anywhere.
    if (auto* clearable = dynamic_cast<IClearable*>(c)) {
      clearable->Clear();
      ++count;
    }
  }
  engine::logInfo("Was cleared {} save files!", count);
}

}  // namespace game
