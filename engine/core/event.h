#pragma once
// Multicast event. Handlers run in subscription order. Unsubscribing is by identity
// (owner + member function, or the token of a lambda subscription); the same handler may be
// subscribed more than once, and each unsubscribe removes its last subscription.
//
// A raise walks a snapshot of the handlers taken when it starts: a handler added during the
// raise runs from the next raise on; a handler removed during the raise that has not run yet
// is skipped. Raising with no handlers does nothing.
//
// A handler whose owner is an engine Object (a component, a game object) is skipped once that
// object is destroyed and dropped at the end of the raise, so a forgotten unsubscribe is a
// leak of one entry, never a call into freed memory. Subscriptions (below) removes a
// component's handlers in one call, for subscribe-in-onEnable, unsubscribe-in-onDisable.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/recycled.h"

namespace engine {

template <typename... Args>
class Event {
 public:
  using Token = uint64_t;

  // Room for a few handlers from the start (events are made while content loads), so the first
  // subscriptions in play take nothing from the heap: the lists' room, the entries' memory and
  // the lifetime a Subscriptions list watches.
  Event() : m_Lifetime(std::make_shared<char>(0)) {
    m_Entries.reserve(4);
    m_Graveyard.reserve(2);
    Recycled<Entry>::keepAtLeast(kWaitingEntries);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <typename C>
  void add(C* owner, void (C::*fn)(Args...)) {
    addMember(owner, fn);
  }
  template <typename C>
  void remove(C* owner, void (C::*fn)(Args...)) {
    removeKey(makeKey(owner, fn));
  }

  // Lambda subscription; keep the token to unsubscribe.
  Token add(std::function<void(Args...)> fn) {
    Key key{};
    key.token = ++m_NextToken;
    pushEntry(key, std::move(fn), nullptr, ObjectId{});
    return key.token;
  }
  // A lambda that belongs to an object: skipped and dropped once the object is destroyed.
  Token add(const Object* owner, std::function<void(Args...)> fn) {
    Key key{};
    key.token = ++m_NextToken;
    pushEntry(key, std::move(fn), nullptr, owner ? owner->id() : ObjectId{});
    return key.token;
  }
  void remove(Token token) {
    Key key{};
    key.token = token;
    removeKey(key);
  }

  void clear() {
    for (auto& e : m_Entries) e->alive = false;
    for (auto& e : m_Entries) retire(std::move(e));
    m_Entries.clear();
  }
  // Handlers that would run (those of destroyed owners do not count).
  size_t size() const {
    size_t n = 0;
    for (const auto& e : m_Entries)
      if (e->runnable()) ++n;
    return n;
  }
  bool empty() const { return size() == 0; }

  void raise(Args... args) {
    const size_t n = m_Entries.size();
    if (n == 0) return;
    // The snapshot holds raw pointers; entries removed meanwhile are kept alive in graveyard_
    // until the outermost raise ends.
    Entry* small[16];
    std::vector<Entry*> large;
    Entry** snap = small;
    if (n > 16) {
      large.resize(n);
      snap = large.data();
    }
    for (size_t i = 0; i < n; ++i) snap[i] = m_Entries[i].get();
    ++m_Raising;
    struct Guard {
      Event* ev;
      ~Guard() {
        if (--ev->m_Raising == 0) {
          ev->m_Graveyard.clear();
          if (ev->m_Orphans) ev->dropOrphans();
        }
      }
    } guard{this};
    for (size_t i = 0; i < n; ++i) {
      Entry* e = snap[i];
      if (!e->alive) continue;
      if (e->owner && !Object::lookup(e->owner)) {
        e->alive = false;  // its owner is gone
        m_Orphans = true;
        continue;
      }
      if (e->member)
        e->member(e->key, args...);
      else
        e->fn(args...);
    }
  }
  void operator()(Args... args) { raise(args...); }

 private:
  friend class Subscriptions;
  static constexpr size_t kWaitingEntries = 8;

  struct Key {
    const void* owner = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    Token token = 0;
    bool operator==(const Key& o) const {
      return owner == o.owner && token == o.token &&
             std::memcmp(member, o.member, sizeof member) == 0;
    }
  };
  struct Entry {
    // Events come and go with the objects that own them (a level's hands); their entries'
    // memory is shared, so a subscription in play costs no heap.
    static void* operator new(std::size_t size) { return Recycled<Entry>::take(size); }
    static void operator delete(void* p, std::size_t size) { Recycled<Entry>::give(p, size); }
    Key key;
    std::function<void(Args...)> fn;  // a lambda subscription
    // A member subscription calls the owner and member function in `key` through this, so
    // subscribing a member costs no std::function (whose room for them is on the heap).
    void (*member)(const Key&, Args...) = nullptr;
    ObjectId owner;  // empty when the owner is no engine Object
    uint64_t serial = 0;
    bool alive = true;
    bool runnable() const { return alive && (!owner || Object::lookup(owner)); }
  };

  template <typename C>
  static Key makeKey(C* owner, void (C::*fn)(Args...)) {
    static_assert(sizeof(fn) <= sizeof(Key::member));
    Key k{};
    k.owner = owner;
    std::memcpy(k.member, &fn, sizeof(fn));
    return k;
  }

  template <typename C>
  static void callMember(const Key& key, Args... a) {
    void (C::*fn)(Args...);
    std::memcpy(&fn, key.member, sizeof(fn));
    (static_cast<C*>(const_cast<void*>(key.owner))->*fn)(a...);
  }

  template <typename C>
  uint64_t addMember(C* owner, void (C::*fn)(Args...)) {
    ObjectId ownerId;
    if constexpr (std::is_base_of_v<Object, C>) {
      if (owner) ownerId = static_cast<const Object*>(owner)->id();
    }
    return pushEntry(makeKey(owner, fn), nullptr, &Event::callMember<C>, ownerId);
  }

  uint64_t pushEntry(const Key& key, std::function<void(Args...)> fn,
                     void (*member)(const Key&, Args...), ObjectId owner) {
    auto e = std::make_unique<Entry>();
    e->key = key;
    e->fn = std::move(fn);
    e->member = member;
    e->owner = owner;
    e->serial = ++m_NextSerial;
    m_Entries.push_back(std::move(e));
    return m_NextSerial;
  }

  // An entry taken out of the list: kept alive until the outermost raise ends (a snapshot may
  // point at it).
  void retire(std::unique_ptr<Entry> e) {
    if (m_Raising > 0) m_Graveyard.push_back(std::move(e));
  }

  void eraseAt(size_t i) {
    m_Entries[i]->alive = false;
    retire(std::move(m_Entries[i]));
    m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
  }

  void removeKey(const Key& key) {
    for (size_t i = m_Entries.size(); i-- > 0;) {
      if (m_Entries[i]->key == key) {
        eraseAt(i);
        return;
      }
    }
  }
  bool hasKey(uint64_t serial, const Key& key) const {
    for (const auto& e : m_Entries)
      if (e->serial == serial) return e->key == key;
    return false;
  }
  void removeSerial(uint64_t serial) {
    for (size_t i = m_Entries.size(); i-- > 0;) {
      if (m_Entries[i]->serial == serial) {
        eraseAt(i);
        return;
      }
    }
  }

  void dropOrphans() {
    m_Orphans = false;
    std::erase_if(m_Entries, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
  }

  // Lets a Subscriptions list see whether the event still exists before it unsubscribes.
  std::weak_ptr<void> lifetime() const { return m_Lifetime; }

  std::vector<std::unique_ptr<Entry>> m_Entries;
  std::vector<std::unique_ptr<Entry>> m_Graveyard;
  std::shared_ptr<char> m_Lifetime;
  int m_Raising = 0;
  bool m_Orphans = false;
  Token m_NextToken = 0;
  uint64_t m_NextSerial = 0;
};

// A component's subscriptions, removed together: subscribe in onEnable, call clear() in
// onDisable (the destructor clears too). Each entry removes exactly the subscription it made,
// and an event destroyed before the list is simply skipped.
class Subscriptions {
 public:
  // Room for a component's usual few, taken when the component is made (while content
  // loads), so subscribing in play takes nothing from the heap.
  Subscriptions() { m_Items.reserve(kRoom); }
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { clear(); }

  template <typename C, typename... Args>
  void add(Event<Args...>& event, C* owner, void (C::*fn)(Args...)) {
    const uint64_t serial = event.addMember(owner, fn);
    keep(event, serial);
  }
  template <typename F, typename... Args>
  void add(Event<Args...>& event, F&& fn) {
    event.add(std::function<void(Args...)>(std::forward<F>(fn)));
    keep(event, event.m_NextSerial);
  }

  // Leaves one event early (a handler that wants a single call): removes the latest subscription
  // of owner's fn to the event that this list made. Nothing when there is none.
  template <typename C, typename... Args>
  void remove(Event<Args...>& event, C* owner, void (C::*fn)(Args...)) {
    const auto key = Event<Args...>::makeKey(owner, fn);
    for (size_t i = m_Items.size(); i-- > 0;) {
      if (m_Items[i].event != &event || m_Items[i].lifetime.expired() ||
          !event.hasKey(m_Items[i].serial, key))
        continue;
      Item item = std::move(m_Items[i]);
      m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
      item.remove();
      return;
    }
  }

  // Removes every subscription made through this list (newest first).
  void clear() {
    // Removing runs no handler, so the list can be walked in place and keep its room.
    for (size_t i = m_Items.size(); i-- > 0;)
      if (!m_Items[i].lifetime.expired()) m_Items[i].remove();
    m_Items.clear();
  }
  // Room for at least n subscriptions (a component that makes more than a handful).
  void reserve(size_t n) { m_Items.reserve(n); }
  size_t size() const { return m_Items.size(); }
  bool empty() const { return m_Items.empty(); }

 private:
  static constexpr size_t kRoom = 4;
  struct Item {
    std::weak_ptr<void> lifetime;
    void (*removeFrom)(void* event, uint64_t serial);
    void* event;
    uint64_t serial;
    void remove() const { removeFrom(event, serial); }
  };
  template <typename... Args>
  static void removeFromEvent(void* event, uint64_t serial) {
    static_cast<Event<Args...>*>(event)->removeSerial(serial);
  }
  template <typename... Args>
  void keep(Event<Args...>& event, uint64_t serial) {
    m_Items.push_back({event.lifetime(), &Subscriptions::removeFromEvent<Args...>, &event, serial});
  }
  std::vector<Item> m_Items;
};

}  // namespace engine
