// The core's component types: Component and Transform. Their names and fields are defined here, and
// each type is listed once, in registerCoreTypes.
#include "engine/core/core_registration.h"

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_TYPE(Transform, "Transform") {}

void registerCoreTypes() { addTypes<Component, Transform>(); }

}  // namespace engine
