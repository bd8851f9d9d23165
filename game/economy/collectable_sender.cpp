#include "game/economy/collectable_sender.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/collectable_animation_data.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/economy/collectable_visual_part.h"
#include "game/economy/collectable_wallet.h"
#include "game/economy/storage_manager.h"

namespace game {

void CollectableSender::resolveReferences() {
  if (!m_CollectableVisualParts.empty()) return;
  for (engine::Transform* child : transform().children())
    if (auto* part = child->gameObject()->getComponent<CollectableVisualPart>())
      m_CollectableVisualParts.emplace_back(part);
}

void CollectableSender::Initialize(CollectableWallet* wallet) { m_Wallet = wallet; }

// The images are subscribed to for the sender's whole life, not only while it is active: a coin
// still in the air when the sender is switched off must still close its flight.
void CollectableSender::awake() { ensureSubscribed(); }

void CollectableSender::ensureSubscribed() {
  if (m_Subscribed.size() == m_CollectableVisualParts.size() &&
      std::equal(m_Subscribed.begin(), m_Subscribed.end(), m_CollectableVisualParts.begin()))
    return;
  subscribeImages();
}

void CollectableSender::onDestroy() { unsubscribeImages(); }

void CollectableSender::subscribeImages() {
  unsubscribeImages();
  if (m_FlightOf.size() != m_CollectableVisualParts.size())
    m_FlightOf.assign(m_CollectableVisualParts.size(), 0);
  m_Tokens.assign(m_CollectableVisualParts.size(), 0);
  for (size_t i = 0; i < m_CollectableVisualParts.size(); ++i)
    if (CollectableVisualPart* part = m_CollectableVisualParts[i].get())
      m_Tokens[i] = part->onEndSending.add([this, i] { onEndSending(i); });
  m_Subscribed = m_CollectableVisualParts;
}

void CollectableSender::unsubscribeImages() {
  for (size_t i = 0; i < m_Subscribed.size() && i < m_Tokens.size(); ++i)
    if (CollectableVisualPart* part = m_Subscribed[i].get()) part->onEndSending.remove(m_Tokens[i]);
  m_Subscribed.clear();
  m_Tokens.clear();
}

// Switching the sender off stops its release; the coins it had not released yet are credited
// now rather than lost (unless the storage is already gone, as when the whole scene goes).
void CollectableSender::onDisable() {
  if (!m_Releasing) return;
  if (m_Wallet && !StorageManager::IsInstanceNull()) creditUnreleased();
  m_Releasing = 0;
}

void CollectableSender::creditInFlight() {
  if (!m_Wallet) return;
  if (m_Releasing) {
    creditUnreleased();
    m_Releasing = 0;
  }
  for (const auto& image : m_CollectableVisualParts)
    if (CollectableVisualPart* part = image.get()) part->creditNow();
}

int CollectableSender::flyingCount() const {
  return static_cast<int>(
      std::count_if(m_FlightOf.begin(), m_FlightOf.end(), [](uint64_t f) { return f != 0; }));
}

void CollectableSender::creditAtOnce(int amount) {
  if (CollectableWallet* wallet = m_Wallet.get()) wallet->Add(amount, false);
}

void CollectableSender::Send(engine::RectTransform* start, int amount,
                             engine::RectTransform* target, std::function<void()> onEnd) {
  // The old release is not stopped from here (this may run inside it, from an end callback):
  // once its remaining coins are credited it has nothing left to release and ends by itself.
  if (m_Releasing) {
    creditUnreleased();
    m_Releasing = 0;
  }
  if (amount <= 0) return;
  if (!m_Wallet) {
    engine::logError("Collectable sender has no wallet; {} coins are not sent.", amount);
    return;
  }
  const int images = static_cast<int>(m_CollectableVisualParts.size());
  const char* problem = nullptr;
  if (!CollectableAnimationData::fromConfig())
    problem = "CollectableAnimationData wasn't set!";
  else if (images == 0)
    problem = "Collectable sender has no coin images!";
  else if (!start || !target)
    problem = "Collectable sender got no start or target!";
  else if (!gameObject()->activeInHierarchy())
    problem = "Collectable sender is inactive!";
  if (problem) {
    engine::logError("{} {} coins are credited at once.", problem, amount);
    creditAtOnce(amount);
    if (onEnd) onEnd();
    return;
  }

  ensureSubscribed();  // sent before the sender's own creation hook ran
  Flight f;
  if (amount > images) {
    f.m_Count = images;
    f.share = amount / images;
    f.lastShare = f.share + amount % images;
  } else {
    f.m_Count = amount;
    f.share = f.lastShare = 1;
  }
  f.open = f.m_Count;
  f.m_OnEndCallback = std::move(onEnd);
  const uint64_t id = ++m_NextFlight;
  m_Flights.emplace(id, std::move(f));
  m_Releasing = id;
  m_Routine = startRoutine(release(id, start, target));
}

engine::Routine CollectableSender::release(uint64_t flight,
                                           engine::Ref<engine::RectTransform> start,
                                           engine::Ref<engine::RectTransform> target) {
  for (;;) {
    auto it = m_Flights.find(flight);
    if (it == m_Flights.end() || it->second.released >= it->second.m_Count) break;
    Flight& f = it->second;
    const int coin = f.released++;
    const int count = f.m_Count;
    const int value = f.valueOf(coin);
    CollectableVisualPart* part = m_CollectableVisualParts[static_cast<size_t>(coin)].get();
    if (!part || !start || !target) {
      // The image (or an end of the flight) is gone: the coin is credited without flying.
      creditAtOnce(value);
      coinEnded(flight);
    } else {
      part->transform().setParent(&target->transform(), true);
      // A coin of another flight still on this image ends here. Its end callback may send again
      // and take the image back at once, hence the loop.
      do part->Initialize(start.get());
      while (part->isFlying());
      m_FlightOf[static_cast<size_t>(coin)] = flight;
      part->MoveTo(target.get(), m_Wallet.get(), value);
    }
    float delay = 0;
    if (const CollectableAnimationData* data = CollectableAnimationData::fromConfig()) {
      const auto& sending = data->SendingAnimationData();
      delay = sending.DelayBetween *
              sending.DelayCurve.evaluate(static_cast<float>(coin) / static_cast<float>(count));
    }
    if (delay != 0) co_await engine::WaitSeconds{delay};
  }
  if (m_Releasing == flight) m_Releasing = 0;
}

void CollectableSender::creditUnreleased() {
  auto it = m_Flights.find(m_Releasing);
  if (it == m_Flights.end()) return;
  Flight& f = it->second;
  int64_t rest = 0;
  int coins = 0;
  for (int coin = f.released; coin < f.m_Count; ++coin, ++coins) rest += f.valueOf(coin);
  f.released = f.m_Count;
  if (coins == 0) return;
  creditAtOnce(static_cast<int>(rest));  // at most the amount that was sent, so it fits
  f.open -= coins - 1;
  coinEnded(m_Releasing);
}

void CollectableSender::onEndSending(size_t image) {
  if (image >= m_FlightOf.size()) return;
  const uint64_t flight = m_FlightOf[image];
  if (!flight) return;
  m_FlightOf[image] = 0;
  coinEnded(flight);
}

void CollectableSender::coinEnded(uint64_t flight) {
  auto it = m_Flights.find(flight);
  if (it == m_Flights.end()) return;
  if (--it->second.open > 0) return;
  std::function<void()> onEnd = std::move(it->second.m_OnEndCallback);
  m_Flights.erase(it);
  if (onEnd) onEnd();
}

void CollectableSender::addVisuals() {
  if (m_Releasing) {
    creditUnreleased();
    m_Releasing = 0;
  }
  while (transform().childCount() > 0) engine::destroyImmediate(transform().child(0)->gameObject());
  m_CollectableVisualParts.clear();
  engine::SpritePtr sprite;
  if (engine::Transform* parent = transform().parent())
    if (auto* icon =
            Extensions::FindingChildExtension::FindDeepChild<engine::Image>(parent, "Icon"))
      sprite = icon->sprite();
  CollectableVisualPart* source = m_CollectableVisualPartTemplate.get();
  if (!source) {
    engine::logError("Collectable sender has no coin image template; no coin images were built.");
    return;
  }
  engine::World& world = engine::World::instance();
  for (int i = 0; i < m_Amount; ++i) {
    engine::GameObject* copy = gameObject()->isLive()
                                   ? world.instantiate(*source->gameObject(), &transform(), false)
                                   : world.copyTemplate(*source->gameObject(), &transform());
    if (!copy) continue;
    copy->setActive(false);
    if (auto* rect = copy->getComponent<engine::RectTransform>()) rect->setSizeDelta(m_Size);
    if (auto* image = copy->getComponent<engine::Image>()) image->setSprite(sprite);
    copy->setName("Visual (" + std::to_string(i) + ")");
    if (auto* part = copy->getComponent<CollectableVisualPart>()) {
      part->resolveReferences();
      m_CollectableVisualParts.emplace_back(part);
    }
  }
  if (gameObject()->isLive()) subscribeImages();  // rebuilt in a running scene
}

}  // namespace game
