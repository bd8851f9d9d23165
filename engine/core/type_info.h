#pragma once
// Component types and their fields: the light half, for every header that declares a component.
// Each component class declares ENGINE_COMPONENT(Class, Base) in its body. Its module's
// registration file (engine/physics/physics_registration.cpp, game/game_registration.cpp ...)
// gives its name and serialized fields with ENGINE_TYPE(Class, "Name"), which lives in
// engine/core/reflect.h together with the value kinds of fields (JSON, GLM, references), and
// lists it once in the module's registration function, which the engine's setup calls. Keeping
// JSON and GLM out of here keeps them out of every file that only uses a component.
#include <nlohmann/json_fwd.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;
class LoadContext;
struct RefMap;
using Json = nlohmann::json;

// How a field's value type is read, copied and remapped. The scalar kinds are declared here (their
// readers are compiled once in reflect.cpp); the rest are in reflect.h.
template <typename T, typename = void>
struct FieldTraits;

namespace detail {
bool readBool(const Json& j, LoadContext& ctx);
// Integers keep their stored signedness so the cast below matches a plain JSON conversion.
struct StoredInteger {
  bool isUnsigned = false;
  int64_t value = 0;
  uint64_t unsignedValue = 0;
  template <typename T>
  T as() const {
    return isUnsigned ? static_cast<T>(unsignedValue) : static_cast<T>(value);
  }
};
StoredInteger readInteger(const Json& j, LoadContext& ctx, const char* wanted);
double readNumber(const Json& j, LoadContext& ctx);
std::string readString(const Json& j, LoadContext& ctx);
// Fails the load with "the number is out of range".
[[noreturn]] void outOfRange(LoadContext& ctx);
// The stored integer as T, refused when it does not fit (5000000000 must not wrap into an int).
template <typename T>
T fitted(const StoredInteger& n, LoadContext& ctx) {
  const bool fits = n.isUnsigned
                        ? n.unsignedValue <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                        : std::in_range<T>(n.value);
  if (!fits) outOfRange(ctx);
  return n.as<T>();
}
// A number as T, refused when it does not fit (1e300 in a float would become infinity).
template <typename T>
T fittedNumber(double d, LoadContext& ctx) {
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    outOfRange(ctx);
  return static_cast<T>(d);
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, bool& v, LoadContext& ctx) { v = detail::readBool(j, ctx); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, T& v, LoadContext& ctx) {
    v = detail::fitted<T>(detail::readInteger(j, ctx, "an integer"), ctx);
  }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, T& v, LoadContext& ctx) {
    v = static_cast<T>(
        detail::fitted<int>(detail::readInteger(j, ctx, "an integer (enumeration value)"), ctx));
  }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, T& v, LoadContext& ctx) {
    v = detail::fittedNumber<T>(detail::readNumber(j, ctx), ctx);
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, std::string& v, LoadContext& ctx) {
    v = detail::readString(j, ctx);
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json&, LoadContext&)> read;
  std::function<void(void* dst, const void* src)> copy;
  std::function<void(void* self, const RefMap&)> remap;  // empty when the field holds no references
};

template <typename T>
class FieldListBuilder {
 public:
  explicit FieldListBuilder(std::vector<FieldInfo>& out) : m_Out(out) {}
  // The value kind M needs its FieldTraits in view: scalars are here, the rest in reflect.h.
  template <typename M>
  FieldListBuilder& field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* self, const Json& j, LoadContext& ctx) {
      FieldTraits<M>::read(j, static_cast<T*>(self)->*member, ctx);
    };
    f.copy = [member](void* dst, const void* src) {
      static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
    };
    if constexpr (FieldTraits<M>::kHasRefs) {
      f.remap = [member](void* self, const RefMap& m) {
        FieldTraits<M>::remap(static_cast<T*>(self)->*member, m);
      };
    }
    m_Out.push_back(std::move(f));
    return *this;
  }

 private:
  std::vector<FieldInfo>& m_Out;
};

template <typename T>
using TypeBuilder = FieldListBuilder<T>;
template <typename T>
using RecordBuilder = FieldListBuilder<T>;

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<void*(Component*)> self;               // Component* -> this type's this
  std::function<bool(const Component*)> matches;       // dynamic type check
  std::vector<FieldInfo> fields;                       // own fields only

  bool isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }

  // Registry by name.
  static const TypeInfo* find(std::string_view name);
  static void add(const TypeInfo* info);
  static std::vector<const TypeInfo*> all();

  template <typename C, typename Base>
  static TypeInfo make(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeInfo info;
    info.name = name;
    if constexpr (!std::is_void_v<Base>) info.base = &Base::staticType();
    info.type = typeid(C);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      info.create = [] { return std::unique_ptr<Component>(new C()); };
    info.self = [](Component* c) -> void* { return static_cast<C*>(c); };
    info.matches = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
    TypeBuilder<C> b(info.fields);
    if (reflect) reflect(b);
    return info;
  }
};

// Adds component types to the registry by name, so content can name them. Each module lists its
// types once, in its registration function; adding a type again changes nothing.
template <typename... C>
void addTypes() {
  (TypeInfo::add(&C::staticType()), ...);
}

// Copies the fields of `src` onto `dst` for every type level both share (own and inherited
// fields). Returns false when the types differ.
bool copyFields(Component& dst, const Component& src);
// Copies only the fields the exact type declares itself (not inherited ones).
bool copyOwnFields(Component& dst, const Component& src);
void remapFields(Component& c, const RefMap& map);

}  // namespace engine

#define ENGINE_COMPONENT(Class, Base)                                      \
 public:                                                                   \
  using Super = Base;                                                      \
  static const ::engine::TypeInfo& staticType();                           \
  const ::engine::TypeInfo& type() const override { return staticType(); } \
  static void reflect(::engine::TypeBuilder<Class>& t);

// Defining a type needs the heavy half; without it, say so instead of a page of parse errors.
#ifndef ENGINE_TYPE
#define ENGINE_TYPE(Class, Name)                                                      \
  static_assert(sizeof(Class) == 0,                                                   \
                "ENGINE_TYPE needs #include \"engine/core/reflect.h\" in this file"); \
  [[maybe_unused]] static void engineTypeNeedsReflectH(                               \
      [[maybe_unused]] ::engine::TypeBuilder<Class>& t)
#endif
