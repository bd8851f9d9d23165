#pragma once
// Content fields of type Ease, written by name: "InSine", "OutBack", ... Include this header in
// the .cpp that registers such a field (without it, registering one does not compile).
#include <string>

#include "engine/core/reflect.h"
#include "engine/tween/ease.h"

namespace engine {

template <>
struct FieldTraits<Ease, void> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, Ease& v, LoadContext& ctx) {
    if (!j.is_string())
      ctx.fail(std::string("expected an ease name such as \"OutQuad\", found ") + j.type_name());
    const std::string name = j.get<std::string>();
    if (!parseEase(name, v)) ctx.fail("unknown ease \"" + name + "\"");
  }
};

}  // namespace engine
