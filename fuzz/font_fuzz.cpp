// Font files: whatever the bytes, loading fails cleanly or the font lays out text.
#include "engine/render/font.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = fuzzsupport::scratch() / "font.ttf";
  fuzzsupport::writeFile(path, fuzzsupport::text(data, size));
  engine::Font font;
  if (font.load(path.string())) {
    font.layout("Hi! Hello, world 0123 \xc3\xa9\xe2\x82\xac", 24, {300, 100},
                engine::TextAlignH::Center, engine::TextAlignV::Middle);
    font.lineHeight(24);
  }
  return 0;
}
