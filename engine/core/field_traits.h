/*
 * Turns JSON values into typed C++ fields, with one FieldTraits specialization per kind of value:
 * float vectors, rotations, references, lists, assets and nested records. A read stores the
 * converted value or reports the mismatch through the LoadContext, and lists and records pass
 * their contents on to the traits or field table of the inner type. A reference by plain path is
 * handed to the context to be filled in, while remap rewrites the ids that references hold.
 */
#pragma once
// Value kinds of serialized fields beyond the scalars (part of reflect.h; include that).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/reflect.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;
const TypeInfo& transformTypeInfo();
// The first component on `object` of `type` (or a subclass), the object itself for GameObject.
Object* pickComponent(GameObject* object, const TypeInfo& type);
Object* pickObject(GameObject* object);
// Unity-style Euler angles in degrees (applied z, then x, then y).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

namespace detail {
inline const char* jsonTypeName(const Json& j) { return j.type_name(); }
template <typename T>
[[noreturn]] void wrongType(const Json& j, LoadContext& ctx, const char* wanted) {
  // fail must not return: this function is noreturn, and the readers below have no return of their
  // own after a failed check.
  ctx.fail(std::string("expected ") + wanted + ", found " + jsonTypeName(j));
}
template <typename T>
concept HasRecordReflect = requires(RecordBuilder<T>& b) {
  T::reflect(b);
};
}  // namespace detail

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  static constexpr bool kHasRefs = false;
  using V = glm::vec<N, float, glm::defaultp>;
  static void read(const Json& j, V& v, LoadContext& ctx) {
    if constexpr (N == 4) {
      // Colours may be written "#rrggbb" or "#rrggbbaa".
      if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length is checked first, so s[0] and the two-digit groups at 1, 3, 5 and 7 lie
        // inside the string; an empty string stops here.
        if (s.size() != 7 && s.size() != 9)
          ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        if (s[0] != '#') ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto hex = [&](size_t i) {
          size_t pos = 0;
          int value = 0;
          try {
            // stoi stops at the first character that is no hex digit, so "4g" gives pos 1, and it
            // throws on "zz"; the test for pos 2 refuses both.
            value = std::stoi(s.substr(i, 2), &pos, 16);
          } catch (...) {
            pos = 0;
          }
          if (pos != 2) ctx.fail("bad hex digits in colour \"" + s + "\"");
          return static_cast<float>(value) / 255.0f;
        };
        // "#ff8000" gives 255/255, 128/255 and 0/255, so about (1, 0.502, 0), with alpha 1 because
        // the string has only seven characters.
        v = V(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return;
      }
    }
    if (!j.is_array()) detail::wrongType<V>(j, ctx, "an array of numbers");
    const size_t n = j.size();
    // A colour may leave out alpha (1).
    if (!(n == N || (N == 4 && n == 3)))
      ctx.fail("expected " + std::to_string(N) + " numbers, found " + std::to_string(n));
    // Filled aside and copied at the end, so v keeps its old value when a later element is
    // refused. With alpha preset, [1, 0, 0] becomes (1, 0, 0, 1).
    V out(0.0f);
    if constexpr (N == 4) out[3] = 1.0f;
    for (size_t i = 0; i < n; ++i) {
      if (!j[i].is_number()) detail::wrongType<V>(j[i], ctx, "a number");
      out[static_cast<glm::length_t>(i)] = detail::fittedNumber<float>(j[i].get<double>(), ctx);
    }
    v = out;
  }
};

template <>
struct FieldTraits<glm::quat> {
  static constexpr bool kHasRefs = false;
  // [x, y, z] Euler degrees, or [x, y, z, w] as a quaternion.
  static void read(const Json& j, glm::quat& q, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
      ctx.fail("expected [x, y, z] degrees or [x, y, z, w]");
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) detail::wrongType<glm::quat>(j[i], ctx, "a number");
      v[i] = detail::fittedNumber<float>(j[i].get<double>(), ctx);
    }
    if (j.size() == 3) {
      q = quatFromEuler({v[0], v[1], v[2]});
      return;
    }
    // The constructor takes w first while the JSON has it last, hence v[3] in front.
    const glm::quat raw(v[3], v[0], v[1], v[2]);
    const float len = glm::length(raw);
    // The negated comparison also refuses a NaN length, and isfinite refuses one that overflowed.
    // [0, 0, 0, 2] passes and is scaled to [0, 0, 0, 1].
    if (!(len > 1e-6f) || !std::isfinite(len))
      ctx.fail("a rotation quaternion needs a length that is neither 0 nor huge");
    q = raw / len;
  }
};

// References to objects of the same file by path ("Body/Hand"), or to a template file ("@path").
template <typename T>
struct FieldTraits<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static void read(const Json& j, Ref<T>& r, LoadContext& ctx) {
    if (j.is_null()) {
      r.reset();
      return;
    }
    if (!j.is_string()) detail::wrongType<Ref<T>>(j, ctx, "a reference path (string) or null");
    const std::string path = j.get<std::string>();
    // The way from a found object to the wanted T is fixed here at compile time. Transform is only
    // forward-declared in this header, so its type record comes from a function instead of
    // staticType.
    std::function<Object*(GameObject*)> pick;
    if constexpr (std::is_same_v<T, GameObject>) {
      pick = [](GameObject* o) { return pickObject(o); };
    } else if constexpr (std::is_same_v<T, Transform>) {
      pick = [](GameObject* o) { return pickComponent(o, transformTypeInfo()); };
    } else {
      pick = [](GameObject* o) { return pickComponent(o, T::staticType()); };
    }
    const char* wanted = "object";
    if constexpr (!std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>)
      wanted = T::staticType().name.c_str();
    // A template's root is at hand once loaded, so the id is set at once; other paths, the empty
    // one included, go to deferRef.
    if (!path.empty() && path[0] == '@') {
      GameObject* root = ctx.loadTemplate(path.substr(1));
      Object* o = pick(root);
      if (!o) ctx.fail("template \"" + path.substr(1) + "\" has no " + wanted + " on its root");
      r.setId(o->id());
      return;
    }
    // The context gets the Ref's address as a plain ObjectId slot, so a Ref must begin with its
    // id.
    ctx.deferRef(path, reinterpret_cast<ObjectId*>(&r), pick, wanted);
  }
  static void remap(Ref<T>& r, const RefMap& m) { r.setId(m(r.id())); }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
  static constexpr bool kHasRefs = FieldTraits<T>::kHasRefs;
  static void read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) detail::wrongType<std::vector<T>>(j, ctx, "an array");
    // Clearing first makes resize build fresh elements, so keys missing from a record show its
    // defaults and not leftovers. The final size is set before any read because Ref elements hand
    // out their addresses, which growing the list later would invalidate.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // Built with append: GCC 12 gives a false -Wrestrict on "[" + std::string in release builds.
      std::string part = "[";
      part.append(std::to_string(i)).append("]");
      ScopedPath p(ctx, part);
      FieldTraits<T>::read(j[i], v[i], ctx);
    }
  }
  static void remap(std::vector<T>& v, const RefMap& m) {
    // Element kinds without references, such as vectors and assets, define no remap; the
    // compile-time test keeps the loop from being built for them.
    if constexpr (kHasRefs)
      for (auto& e : v) FieldTraits<T>::remap(e, m);
  }
};

// Assets (clips, sprites, data assets) by content path.
template <typename T>
struct FieldTraits<std::shared_ptr<T>> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string())
      detail::wrongType<std::shared_ptr<T>>(j, ctx, "an asset path (string) or null");
    // The cast checks nothing at run time: loadAsset must return an asset of the type passed to
    // it.
    v = std::static_pointer_cast<T>(ctx.loadAsset(j.get<std::string>(), typeid(T)));
  }
};

template <typename T>
struct RecordFields {
  static const std::vector<FieldInfo>& get() {
    // Built on the first call by letting T::reflect fill the list through the builder, then shared
    // by every later read and remap of T.
    static const std::vector<FieldInfo> fields = [] {
      std::vector<FieldInfo> f;
      RecordBuilder<T> b(f);
      T::reflect(b);
      return f;
    }();
    return fields;
  }
};

// Reads a JSON object into a record through its field table; unknown keys are errors.
void readFields(void* self, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                const char* typeName);

template <typename T>
struct FieldTraits<T, std::enable_if_t<detail::HasRecordReflect<T>>> {
  static constexpr bool kHasRefs = true;  // conservatively walk the record's fields
  static void read(const Json& j, T& v, LoadContext& ctx) {
    if (!j.is_object()) detail::wrongType<T>(j, ctx, "an object");
    // The record goes on as an untyped pointer, so the table must be the one built for this same
    // T.
    readFields(&v, RecordFields<T>::get(), j, ctx, "record");
  }
  static void remap(T& v, const RefMap& m) {
    for (const auto& f : RecordFields<T>::get())
      if (f.remap) f.remap(&v, m);
  }
};

}  // namespace engine
