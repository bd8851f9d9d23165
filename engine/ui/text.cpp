/*
 * Registers the label's text, font size and alignment as its reflected fields.
 */
#include "engine/ui/text.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(Text, "Text") {
  t.field("m_Text", &Text::m_Text)
      .field("m_FontSize", &Text::m_FontSize)
      .field("m_Alignment", &Text::m_Alignment);
}

}  // namespace engine
