// The game binary, headless, awards coins through the coin wallet's flight from a --script and
// reports the landings, the end of the flight and the wallet in its --state-every lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_process.h"

#include "tests/support/files.h"

namespace {

using Json = nlohmann::json;

class CoinsScript : public ::testing::Test {
 protected:
  int run(const std::string& script) {
    const auto file = m_Dir / "script.txt";
    std::ofstream(file) << script;
    return testsupport::forEachGameLine(
        "--headless --script " + file.string() + " --state-every 10 --log-level error --data-dir " +
            (m_Dir / "data").string() + " 2>&1",
        [&](const std::string& line) {
          Json j = Json::parse(line, nullptr, false);
          if (j.is_discarded()) {
            m_Output += line + "\n";
            return;
          }
          if (j.contains("event")) {
            const std::string e = j["event"].get<std::string>();
            if (e == "coinLanded")
              m_CoinEvents.push_back("coinLanded " + std::to_string(j["arg"].get<int>()));
            if (e == "coinsDone") m_CoinEvents.push_back("coinsDone");
          } else if (j.contains("wallet")) {
            m_Wallets.push_back(j["wallet"]);
          }
        });
  }
  Json storedPrefs() const {
    return Json::parse(testsupport::slurp(m_Dir / "data" / "prefs.json"), nullptr, false);
  }

  testsupport::ScratchDir m_Dir{"coins"};
  std::vector<std::string> m_CoinEvents;
  std::vector<Json> m_Wallets;
  std::string m_Output;
};

TEST_F(CoinsScript, TwentyFiveCoinsLandInTenSharesAndEndUpInThePreferences) {
  ASSERT_EQ(run("coins 25\nwait 4\nquit\n"), 0) << m_Output;
  // Ten landings (the hovers are random, so the last coin's share may land before others),
  // then the end of the flight.
  ASSERT_EQ(m_CoinEvents.size(), 11u);
  EXPECT_EQ(m_CoinEvents.back(), "coinsDone");
  std::vector<std::string> landings(m_CoinEvents.begin(), m_CoinEvents.end() - 1);
  std::sort(landings.begin(), landings.end());
  std::vector<std::string> expected(9, "coinLanded 2");
  expected.push_back("coinLanded 7");
  EXPECT_EQ(landings, expected);
  ASSERT_FALSE(m_Wallets.empty());
  // The number climbs while the coins fly, and they all come home.
  bool climbing = false;
  for (const Json& w : m_Wallets)
    climbing |=
        w["amount"].get<int>() > 0 && w["amount"].get<int>() < 25 && w["flying"].get<int>() > 0;
  EXPECT_TRUE(climbing);
  EXPECT_EQ(m_Wallets.back(),
            Json::parse(R"({"amount": 25, "text": "25", "visible": true, "flying": 0})"));
  EXPECT_EQ(storedPrefs()["Coin"], 25);
}

TEST_F(CoinsScript, CoinsStillInTheAirWhenTheGameEndsAreStored) {
  // Quit while the first coins are out and the rest not yet released, then when every coin is
  // out and none has landed; and a run that simply reaches its frame limit mid-flight.
  for (const std::string script : {"coins 25\nwait 0.1\nquit\n", "coins 25\nwait 1.2\nquit\n",
                                   "coins 25\nwait 1.2\ncoins 5\nwait 0.3\nquit\n"}) {
    SCOPED_TRACE(script);
    std::filesystem::remove_all(m_Dir / "data");
    m_CoinEvents.clear();
    ASSERT_EQ(run(script), 0) << m_Output;
    const int sent = script.find("coins 5") != std::string::npos ? 30 : 25;
    EXPECT_LT(std::count_if(m_CoinEvents.begin(), m_CoinEvents.end(),
                            [](const std::string& e) { return e != "coinsDone"; }),
              10);  // some were still flying
    EXPECT_EQ(storedPrefs()["Coin"], sent);
  }
}

TEST_F(CoinsScript, ClosingTheWindowMidFlightStoresEveryCoin) {
  // The window's own way out: SDL turns SIGTERM into the quit event a window close gives. It is
  // sent once the first coin has landed (its save puts "Coin" in the file), while the others are
  // still in the air; all ten must be stored.
  const auto file = m_Dir / "script.txt";
  std::ofstream(file) << "wait 0.6\ncoins 10\nwait 30\nquit\n";
  const std::string prefs = (m_Dir / "data" / "prefs.json").string();
  int landed = 0;
  const int code = testsupport::forEachGameLine(
      "--script " + file.string() + " --state-every 100000 --log-level error --data-dir " +
          (m_Dir / "data").string() + " 2>&1 & game=$!; for i in $(seq 600); do grep -qs Coin '" +
          prefs + "' && break; sleep 0.05; done; kill -TERM $game; wait $game",
      [&](const std::string& line) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("event"))
          m_Output += line + "\n";
        else if (j["event"] == "coinLanded")
          ++landed;
      });
  if (code != 0 && m_Output.find("cannot open the window") != std::string::npos)
    GTEST_SKIP() << "no window here: " << m_Output;
  ASSERT_EQ(code, 0) << m_Output;
  EXPECT_EQ(storedPrefs()["Coin"], 10) << landed << " coin images had landed";
}

TEST_F(CoinsScript, SpendingPaysWhatTheWalletHoldsAndRefusesMore) {
  ASSERT_EQ(run("coins 1500\nwait 4\nspend 2000\nspend 300\nwait 0.2\nquit\n"), 0) << m_Output;
  EXPECT_EQ(m_CoinEvents.back(), "coinsDone");
  EXPECT_EQ(m_Wallets.back()["amount"], 1200);
  EXPECT_EQ(m_Wallets.back()["text"], "1.2k");
  EXPECT_EQ(storedPrefs()["Coin"], 1200);
}

TEST_F(CoinsScript, ABadAmountIsAScriptError) {
  EXPECT_NE(run("coins many\n"), 0);
  EXPECT_NE(m_Output.find("script.txt:1: coins expects a whole number of coins"), std::string::npos)
      << m_Output;
}

}  // namespace
