// Cost of a preferences save (a whole-file atomic write with two fsyncs) on this machine's disk:
// the game's own file, and one just under the size limit (keys of a newer version), which is the
// most a save can ever rewrite, since a larger file is set aside at load.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "bench/bench_engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/prefs.h"

using namespace engine;

namespace {

// A prefs.json of `keys` extra integer keys besides the game's own.
void writePrefs(int keys) {
  nlohmann::json doc = {
      {"LevelSaving", 3}, {"Coin", 120}, {"Music", 1}, {"Sound", 1}, {"Vibration", 0}};
  for (int i = 0; i < keys; ++i) doc[fmt::format("FromANewerVersion{:06d}", i)] = i;
  AtomicFile::write(Prefs::filePath(), doc.dump(2) + "\n");
  Prefs::reload();
}

void BM_PrefsSave(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  writePrefs(static_cast<int>(state.range(0)));
  int coins = 0;
  for (auto _ : state) Prefs::setInt("Coin", ++coins);
  state.counters["file_bytes"] =
      static_cast<double>(AtomicFile::read(Prefs::filePath(), FileKind::Prefs).data.size());
  if (!Prefs::lastWriteSucceeded()) state.SkipWithError("the save failed");
}
// 0: the game's five keys. 7400: just under the 256 KiB limit.
BENCHMARK(BM_PrefsSave)->Arg(0)->Arg(7400)->Unit(benchmark::kMillisecond);

void BM_PrefsLoad(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  writePrefs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Prefs::reload();
    benchmark::DoNotOptimize(Prefs::getInt("Coin"));
  }
}
BENCHMARK(BM_PrefsLoad)->Arg(0)->Arg(7400)->Unit(benchmark::kMillisecond);

}  // namespace
