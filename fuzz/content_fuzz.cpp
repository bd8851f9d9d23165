// The content loader on hostile files: the first byte picks a template, a scene or a data asset;
// the rest is the file. Every outcome must be a loaded file or a ContentError, never a crash.
#include "engine/content/content.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzzsupport::scratch();
  if (size == 0) return 0;
  const std::string_view file = fuzzsupport::text(data + 1, size - 1);
  engine::Content::setRoot(dir.string());
  // The file may name itself ("@t.json", "a.json") to exercise the cycle checks.
  switch (data[0] % 4) {
    case 0:
      try {
        if (engine::GameObject* t = engine::Content::buildTemplate(std::string(file), "t.json")) {
          engine::World::instance().instantiate(*t);
          engine::destroyImmediate(t);
        }
      } catch (const engine::ContentError&) {
      }
      break;
    case 1:
      fuzzsupport::writeFile(dir / "t.json", file);
      try {
        if (engine::GameObject* t = engine::Content::loadTemplate("t.json")) engine::World::instance().instantiate(*t);
      } catch (const engine::ContentError&) {
      }
      break;
    case 2:
      fuzzsupport::writeFile(dir / "a.json", file);
      try {
        engine::Content::loadDataAsset("a.json");
      } catch (const engine::ContentError&) {
      }
      break;
    default: {
      fuzzsupport::writeFile(dir / "scene.json", file);
      std::string error;
      if (engine::Content::loadScene("scene.json", &error)) engine::World::instance().frame(1.0f / 60.0f);
      break;
    }
  }
  fuzzsupport::resetWorld();
  return 0;
}
