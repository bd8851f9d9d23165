#pragma once
// Multicast event. Handlers run in subscription order. Unsubscribing is by identity
// (owner + member function, or the token of a lambda subscription); the same handler may be
// subscribed more than once, and each unsubscribe removes its last subscription.
//
// A raise walks a snapshot of the handlers taken when it starts: a handler added during the
// raise runs from the next raise on; a handler removed during the raise that has not run yet
// is skipped. Raising with no handlers does nothing.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Token = uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <typename C>
  void add(C* owner, void (C::*fn)(Args...)) {
    Key key = makeKey(owner, fn);
    pushEntry(key, [owner, fn](Args... a) { (owner->*fn)(a...); });
  }
  template <typename C>
  void remove(C* owner, void (C::*fn)(Args...)) {
    removeKey(makeKey(owner, fn));
  }

  // Lambda subscription; keep the token to unsubscribe.
  Token add(std::function<void(Args...)> fn) {
    Key key{};
    key.token = ++nextToken_;
    pushEntry(key, std::move(fn));
    return key.token;
  }
  void remove(Token token) {
    Key key{};
    key.token = token;
    removeKey(key);
  }

  void clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void raise(Args... args) {
    const size_t n = entries_.size();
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
    for (size_t i = 0; i < n; ++i) snap[i] = entries_[i].get();
    ++raising_;
    struct Guard {
      Event* ev;
      ~Guard() {
        if (--ev->raising_ == 0) ev->graveyard_.clear();
      }
    } guard{this};
    for (size_t i = 0; i < n; ++i) {
      if (snap[i]->alive) snap[i]->fn(args...);
    }
  }
  void operator()(Args... args) { raise(args...); }

 private:
  struct Key {
    const void* owner = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    Token token = 0;
    bool operator==(const Key& o) const {
      return owner == o.owner && token == o.token && std::memcmp(member, o.member, sizeof member) == 0;
    }
  };
  struct Entry {
    Key key;
    std::function<void(Args...)> fn;
    bool alive = true;
  };

  template <typename C>
  static Key makeKey(C* owner, void (C::*fn)(Args...)) {
    static_assert(sizeof(fn) <= sizeof(Key::member));
    Key k{};
    k.owner = owner;
    std::memcpy(k.member, &fn, sizeof(fn));
    return k;
  }

  void pushEntry(const Key& key, std::function<void(Args...)> fn) {
    auto e = std::make_unique<Entry>();
    e->key = key;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
  }

  void removeKey(const Key& key) {
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i]->key == key) {
        entries_[i]->alive = false;
        if (raising_ > 0) graveyard_.push_back(std::move(entries_[i]));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> graveyard_;
  int raising_ = 0;
  Token nextToken_ = 0;
};

}  // namespace engine
