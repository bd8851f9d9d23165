/*
 * Builds a small wallet scene from JSON and hands its parts to the coin tests. A test calls
 * configure() first, so that the animation asset is loaded before the scene's hooks run, and then
 * build(), which assembles the objects, makes them live and fills the wallet, sender and start
 * pointers. Results are read back afterwards: landed() from the recorded events, stored() from the
 * preferences, and m_Values once recordValues() has subscribed.
 */
#pragma once
// A canvas with the storage service and one coin wallet (its "Visual" with "Icon" and the amount
// label, and a sender with coin images built by addVisuals beside it), plus a configuration
// whose coin-animation asset has known values.
#include <climits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/economy/collectable_manager.h"
#include "game/economy/collectable_sender.h"
#include "game/economy/collectable_visual_part.h"
#include "game/economy/collectable_wallet.h"
#include "game/economy/storage_manager.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace economytest {

using Json = nlohmann::json;

class EconomyTest : public gametest::GameTest {
 protected:
  // The coin-animation asset: a fixed hover (so every coin flies as long as the others),
  // 0.1 s between releases.
  static Json animation() {
    // Equal Min and Max take the chance out of the hover time. The curve stays at 1 and keeps the
    // full 0.1 s gap, so ten coins leave between 0.0 and 0.9 s. Radius 100 with thickness 0.5 puts
    // the burst 50 to 100 away from its centre.
    return Json::parse(R"({
      "type": "CollectableAnimationData",
      "m_SendingAnimationData": {
        "DelayBetween": 0.1,
        "DelayCurve": [{"time": 0, "value": 1}],
        "m_Radius": 100, "RadiusThickness": 0.5,
        "m_RandomRangeDalay": {"Min": 0.25, "Max": 0.25}
      },
      "m_WalletAnimationData": {
        "AmountAnimation": {"Scale": [0.3, 0.3, 0], "Time": 0.3, "Vibration": 6},
        "IconAnimation": {"Scale": [0.4, 0.4, 0], "Time": 0.4, "Vibration": 6}
      }
    })");
  }

  // Writes the configuration (pointing at `anim`, or at nothing when it is null) and loads it.
  void configure(const Json& anim, const Json& extra = Json::object()) {
    Json config = {{"type", "GameConfig"}};
    // With a null asset the whole CollectableData entry is left out, which is the case where coins
    // are credited without flying.
    if (!anim.is_null()) {
      content("anim.json", anim.dump());
      config["CollectableData"] = {{"CollectableAnimationData", "anim.json"}};
    }
    // update() replaces top-level keys and does not merge nested ones, so an extra CollectableData
    // entry also drops the animation path set above.
    config.update(extra);
    content("config.json", config.dump());
    // The file names are the same on every call, so a cached asset from an earlier configure()
    // could otherwise be used in place of the new content.
    engine::Content::clearCache();
    engine::Content::setRoot(m_ContentDir.string());
    engine::Content::loadDataAsset("config.json");
  }

  static Json rect(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size) {
    return {{"type", "RectTransform"},
            {"m_AnchorMin", {anchorMin.x, anchorMin.y}},
            {"m_AnchorMax", {anchorMax.x, anchorMax.y}},
            {"m_AnchoredPosition", {pos.x, pos.y}},
            {"m_SizeDelta", {size.x, size.y}}};
  }
  static Json stretch() { return rect({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

  // One wallet object; `images` coin images built from the template.
  static Json walletObject(int images, const Json& hiding = Json::object(),
                           bool withSender = true) {
    // The JSON library turns a braced list into an object when every entry is a pair starting with
    // a string, and into an array otherwise. Adding or dropping one pair of braces can therefore
    // change the document's shape and still compile.
    Json wallet = {
        {"name", "Wallet"},
        {"components",
         {rect({1, 1}, {1, 1}, {-100, -50}, {180, 64}),
          {{"type", "CollectableWallet"}, {"m_HidingData", hiding}}}},
        {"children",
         {{{"name", "Visual"},
           {"components", {stretch()}},
           {"children",
            {{{"name", "Icon"},
              {"components",
               {rect({0, 0.5f}, {0, 0.5f}, {30, 0}, {56, 56}),
                {{"type", "Image"}, {"m_Sprite", "builtin:circle"}}}}},
             {{"name", "Amount"},
              {"components", {rect({0, 0}, {1, 1}, {30, 0}, {-70, 0}), {{"type", "Text"}}}}}}}}}}};
    // The sender is a sibling of Visual, so switching Visual off leaves the sender active and a
    // flight can go on.
    if (withSender)
      wallet["children"].push_back({{"name", "CollectableSender"},
                                    {"components",
                                     {stretch(),
                                      {{"type", "CollectableSender"},
                                       {"m_CollectableVisualPartTemplate", "@coin.json"},
                                       {"m_Amount", images},
                                       {"m_Size", {40, 40}}}}}});
    return wallet;
  }

  // Builds the scene and makes it live. The coin images are built before any hook runs, as the
  // content tool does it.
  void build(int images = 10, const Json& hiding = Json::object(), bool withSender = true) {
    // The sender refers to this file by name, so it has to be written before the template is
    // built.
    content("coin.json", Json({{"name", "Coin"},
                               {"components",
                                {{{"type", "RectTransform"}},
                                 {{"type", "Image"}},
                                 {{"type", "CollectableVisualPart"}}}}})
                             .dump());
    Json root = {{"name", "Root"},
                 {"children",
                  {{{"name", "StorageManager"},
                    {"components", {{{"type", "JsonSaver"}}, {{"type", "StorageManager"}}}}},
                   {{"name", "Canvas"},
                    {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                    {"children",
                     {{{"name", "Start"},
                       {"components", {rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {10, 10})}}},
                      {{"name", "CollectableManager"},
                       {"components", {stretch(), {{"type", "CollectableManager"}}}},
                       {"children", {walletObject(images, hiding, withSender)}}}}}}}}};
    engine::Content::setRoot(m_ContentDir.string());
    engine::GameObject* tmpl = engine::Content::buildTemplate(root.dump(), "economy.json");
    // Fatal assertions need a function that returns void, so build() passes its results on through
    // members.
    ASSERT_TRUE(tmpl);
    if (auto* sender = tmpl->getComponentInChildren<CollectableSender>(true)) sender->addVisuals();
    engine::World::instance().adoptIntoScene({tmpl});
    m_RootObject = tmpl;
    wallet = CollectableManager::Instance()->findWallet(eCollectable::Coin);
    ASSERT_TRUE(wallet);
    m_Sender = wallet->sender();
    start = find<engine::RectTransform>("Start");
    // The scene's first frame is over before control returns, so times measured by a test start
    // after it.
    frames(1);
  }

  template <typename T>
  T* find(const char* name) {
    return Extensions::FindingChildExtension::FindDeepChild<T>(&m_RootObject->transform(), name);
  }

  // Every amount the wallet announced, in order.
  void recordValues() {
    // Needs a built wallet, and amounts announced before this call are missed.
    wallet->onValueChanged.add([this](int v) { m_Values.push_back(v); });
  }
  std::vector<int> landed() const {
    std::vector<int> out;
    // The prefix is 11 characters long, so "coinLanded(7)" leaves "7)", and stoi stops at the
    // bracket. Landings already removed by takeEvents() are not counted.
    for (const auto& e : m_Events)
      if (e.rfind("coinLanded(", 0) == 0) out.push_back(std::stoi(e.substr(11)));
    return out;
  }
  // A missing key also reads as 0, so this cannot tell a wallet that was never saved from one
  // saved empty.
  int stored() const { return engine::Prefs::getInt("Coin", 0); }

  // These pointers are borrowed from the live scene and own nothing. After restartEngine() they
  // are stale until build() runs again.
  engine::GameObject* m_RootObject = nullptr;
  CollectableWallet* wallet = nullptr;
  CollectableSender* m_Sender = nullptr;
  engine::RectTransform* start = nullptr;
  std::vector<int> m_Values;
};

}  // namespace economytest
