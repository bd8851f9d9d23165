#pragma once
// A move-only callable kept inside the object itself, never on the heap: the place for
// callbacks made in play (a tween's completion, a delayed call), whose captures would make a
// std::function allocate once they outgrow its few bytes of room. A callable larger than
// `Capacity` bytes does not compile; capture a handle (Ref) or a pointer rather than a copy.
//
//   InlineFunction<void(), 48> done = [self, step] { ... };
//   if (done) done();
//
// A callable that reads as false (an empty std::function, a null function pointer) makes an
// empty InlineFunction, as it would make an empty std::function.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity>
class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  static constexpr std::size_t kCapacity = Capacity;
  // Eight, not a pointer's size: a 64-bit capture (a double, an id) fits a 32-bit build too.
  static constexpr std::size_t kAlign = 8;

  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}  // NOLINT: empty, as std::function from nullptr

  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      InlineFunction(F&& f) {  // NOLINT: implicit, so a lambda converts where a callback is taken
    using D = std::decay_t<F>;
    static_assert(sizeof(D) <= Capacity,
                  "the callable's captures do not fit: capture handles or pointers, not copies");
    static_assert(alignof(D) <= kAlign);
    static_assert(std::is_nothrow_move_constructible_v<D>);
    if constexpr (std::is_constructible_v<bool, const D&>) {
      if (!static_cast<bool>(f)) return;
    }
    ::new (static_cast<void*>(m_Storage)) D(std::forward<F>(f));
    m_Invoke = [](void* s, Args... a) -> R {
      return (*static_cast<D*>(s))(std::forward<Args>(a)...);
    };
    m_Manage = [](void* s, void* to) noexcept {
      D* self = static_cast<D*>(s);
      if (to) ::new (to) D(std::move(*self));
      self->~D();
    };
  }

  InlineFunction(InlineFunction&& o) noexcept { take(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      reset();
      take(o);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return m_Invoke != nullptr; }
  R operator()(Args... a) const { return m_Invoke(m_Storage, std::forward<Args>(a)...); }

  void reset() noexcept {
    if (m_Manage) m_Manage(m_Storage, nullptr);
    m_Invoke = nullptr;
    m_Manage = nullptr;
  }

 private:
  void take(InlineFunction& o) noexcept {
    if (!o.m_Invoke) return;
    o.m_Manage(o.m_Storage, m_Storage);
    m_Invoke = o.m_Invoke;
    m_Manage = o.m_Manage;
    o.m_Invoke = nullptr;
    o.m_Manage = nullptr;
  }

  // Calling a callback does not change the callback object as far as its holder is concerned
  // (a std::function is called through a const reference too).
  alignas(kAlign) mutable unsigned char m_Storage[Capacity];
  R (*m_Invoke)(void*, Args...) = nullptr;
  void (*m_Manage)(void*, void*) noexcept = nullptr;
};

}  // namespace engine
