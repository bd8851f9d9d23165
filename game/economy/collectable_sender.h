#pragma once
// Drives a coin flight: splits the amount among its pre-built coin images and releases them one
// after another, with the delays of the animation asset.
//
// Every flight keeps its own books: the number of coins it releases is fixed when it is sent,
// and each coin counts toward its own flight only. A coin image that is reused while still in
// the air credits its share at once; a Send during a release credits the coins the old flight
// had not released yet. So the total credited always equals the amounts sent, and each flight's
// end callback runs once, after its own last coin.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/core/ui.h"

namespace game {

class CollectableVisualPart;
class CollectableWallet;

class CollectableSender : public engine::Component {
  ENGINE_COMPONENT(CollectableSender, engine::Component)

 public:
  void Initialize(CollectableWallet* wallet);
  void Send(engine::RectTransform* start, int amount, engine::RectTransform* target,
            std::function<void()> onEnd);

  // The game is ending (a quit, the window closed): every coin not credited yet, released or
  // not, is credited now, so what was sent is what is stored.
  void creditInFlight();

  // Edit time: rebuilds the coin images from the template, with the wallet icon's sprite.
  void addVisuals();

  const std::vector<engine::Ref<CollectableVisualPart>>& visualParts() const {
    return m_CollectableVisualParts;
  }
  // Coin images in the air now.
  int flyingCount() const;
  // Flights whose coins have not all completed.
  int openFlights() const { return static_cast<int>(m_Flights.size()); }

  void resolveReferences() override;

 protected:
  void awake() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct Flight {
    int m_Count = 0;   // coins released in all (the release bound)
    int released = 0;  // coins handed to an image (or credited at once) so far
    int open = 0;      // coins whose flight has not ended yet
    int share = 0;     // the common share; the last coin carries lastShare
    int lastShare = 0;
    std::function<void()> m_OnEndCallback;
    int valueOf(int coin) const { return coin == m_Count - 1 ? lastShare : share; }
  };

  engine::Routine release(uint64_t flight, engine::Ref<engine::RectTransform> start,
                          engine::Ref<engine::RectTransform> target);
  // Credits at once the coins of the releasing flight that are not out yet.
  void creditUnreleased();
  void onEndSending(size_t image);
  void coinEnded(uint64_t flight);
  void creditAtOnce(int amount);
  void ensureSubscribed();
  void subscribeImages();
  void unsubscribeImages();

  engine::Ref<CollectableVisualPart> m_CollectableVisualPartTemplate;
  int m_Amount = 10;
  glm::vec2 m_Size{60.0f};
  std::vector<engine::Ref<CollectableVisualPart>> m_CollectableVisualParts;
  engine::Ref<CollectableWallet> m_Wallet;
  engine::RoutineId m_Routine = 0;

  std::map<uint64_t, Flight> m_Flights;
  uint64_t m_NextFlight = 0;
  uint64_t m_Releasing = 0;          // the flight whose release routine runs, 0 none
  std::vector<uint64_t> m_FlightOf;  // per coin image: the flight it flies for, 0 none
  std::vector<engine::Event<>::Token> m_Tokens;
  std::vector<engine::Ref<CollectableVisualPart>> m_Subscribed;  // the images m_Tokens belong to
};

}  // namespace game
