// The content loader on hostile files: the first byte picks a template, a scene or a data asset;
// the rest is the file. Every outcome must be a loaded file or a ContentError, never a crash.
// The files sit in a copy of the game's own content, so what they name (figures, levels, sounds,
// sprites, data assets) is there and loads, and what loads then runs for a while.
#include "engine/content/content.h"
#include "fuzz_support.h"

namespace {

// Long enough for the scene to boot its services, load a level and let the figures fall.
constexpr int kFrames = 30;

const std::filesystem::path& contentCopy() {
  static const std::filesystem::path dir = [] {
    auto d = fuzzsupport::scratch() / "content";
    std::filesystem::copy(GRIPDUNK_CONTENT_DIR, d, std::filesystem::copy_options::recursive);
    return d;
  }();
  return dir;
}

void runFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine::World::instance().frame(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = contentCopy();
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
          runFrames(2);
        }
      } catch (const engine::ContentError&) {
      }
      break;
    case 1:
      fuzzsupport::writeFile(dir / "t.json", file);
      try {
        if (engine::GameObject* t = engine::Content::loadTemplate("t.json")) {
          engine::World::instance().instantiate(*t);
          runFrames(kFrames);
        }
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
      // Beside the real scene.json, which the other inputs' levels and assets do not need.
      fuzzsupport::writeFile(dir / "fuzz_scene.json", file);
      std::string error;
      if (engine::Content::loadScene("fuzz_scene.json", &error)) runFrames(kFrames);
      break;
    }
  }
  fuzzsupport::resetWorld();
  return 0;
}
