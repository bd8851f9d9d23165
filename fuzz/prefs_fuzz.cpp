// The preferences file as found on disk: loading it must never crash, must keep what it can,
// and what it writes back must load again with the same values.
#include <cstdlib>
#include <map>
#include <string>

#include "engine/platform/data_dir.h"
#include "engine/platform/prefs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzzsupport::scratch() / "data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::DataDir::set(dir);
  fuzzsupport::writeFile(dir / "prefs.json", fuzzsupport::text(data, size));
  engine::Prefs::reload();
  const int level = engine::Prefs::getInt("LevelSaving", 1);
  const bool hadCoin = engine::Prefs::hasKey("Coin");
  const int coin = engine::Prefs::getInt("Coin");
  engine::Prefs::setInt("Music", 0);
  if (engine::Prefs::savesToDisk() && engine::Prefs::lastWriteSucceeded()) {
    // What was written reads back: the old keys keep their values and the new one is there.
    engine::Prefs::reload();
    if (engine::Prefs::getInt("Music", 1) != 0) std::abort();
    if (engine::Prefs::getInt("LevelSaving", 1) != level) std::abort();
    if (engine::Prefs::hasKey("Coin") != hadCoin || engine::Prefs::getInt("Coin") != coin)
      std::abort();
  }
  engine::DataDir::set(fuzzsupport::scratch() / "idle");
  return 0;
}
