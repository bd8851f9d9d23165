#include "game/ball/basket.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/ball/ball.h"
#include "game/core/event_tap.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_config.h"
#include "game/sound/sound_manager.h"

namespace game {

engine::Event<ePlayerType> Basket::onScored;

void Basket::resolveReferences() {
  using Extensions::FindingChildExtension;
  engine::Transform* net = FindingChildExtension::FindDeepChild(&transform(), "Collider");
  // A level with one broken basket still plays: the rest of the content loads, and this basket
  // (which cannot tell when it is open) counts nothing.
  if (!net)
    engine::logError("Basket on \"{}\": no child named \"Collider\"; this basket counts no score",
                     gameObject()->name());
  m_Net = net ? net->gameObject() : nullptr;
  if (engine::Transform* drop = FindingChildExtension::FindDeepChild(&transform(), "DropVFX"))
    m_DropVFX = drop->gameObject()->getComponent<engine::ParticleSystem>();
}

void Basket::onDisable() {
  // A basket switched off while its net is closed gets the net back for its next activation.
  if (m_NetCall.isActive()) {
    m_NetCall.kill();
    openNet();
  }
}

void Basket::openNet() {
  if (engine::GameObject* net = m_Net.get()) net->setActive(true);
}

Basket* Basket::findIn(const engine::GameObject& root, ePlayerType side) {
  Basket* found = nullptr;
  root.forEachComponentInChildren<Basket>([&](Basket* basket) {
    if (!found && basket->PlayerType() == side) found = basket;
  });
  return found;
}

void Basket::onTriggerEnter(engine::Collider& other) {
  engine::GameObject* net = m_Net.get();
  if (!net || !net->activeInHierarchy()) return;
  Ball* ball = other.gameObject()->getComponent<Ball>();
  if (!ball || !ball->CanTake()) return;
  if (engine::ParticleSystem* vfx = m_DropVFX.get()) vfx->play();
  net->setActive(false);
  // Tied to the basket: once the basket is gone the call does nothing.
  engine::Ref<Basket> self(this);
  m_NetCall.kill();
  m_NetCall =
      engine::Tweens::delayedCall(kNetClosedSeconds, [self] {
        if (Basket* basket = self.get()) basket->openNet();
      }).setLink(engine::Ref<engine::Component>(this), engine::LinkBehaviour::KillOnDestroy);
  EventTap::raised("onScored", m_PlayerType == ePlayerType::Player ? "player" : "enemy");
  onScored.raise(m_PlayerType);
  ball->Score();
  const AudioVariablesEditor& audio = GameConfig::current().Audio;
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlaySFX(m_PlayerType == ePlayerType::Player ? audio.ScoreSound : audio.MissSound);
}

}  // namespace game
