#pragma once
// Content loading: template files of objects and components, data assets, the boot scene.
// Bad content throws ContentError (or, for loadScene, returns false) with a message naming the
// file, the JSON path and the problem; nothing is half-added to the live scene.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace engine {

struct EnginePart;

class Content {
 public:
  // Directory that content paths are relative to (InstallDir::contentDir() by default).
  static void setRoot(std::string dir);
  static const std::string& root();
  // False (with the reason) when the root is not a readable directory.
  static bool checkRoot(std::string& problem);
  // The same for a folder that is not (yet) the root; needs no running engine.
  static bool checkRoot(const std::string& dir, std::string& problem);

  // Builds a template file once and caches it; the result is an inactive-to-hooks template root
  // (never live) to instantiate copies from.
  static GameObject* loadTemplate(const std::string& path);
  // Builds a template from JSON text (tests, tools). `label` stands for the file name in errors.
  // Not cached; the caller owns it (destroyImmediate when done).
  static GameObject* buildTemplate(const std::string& jsonText, const std::string& label);

  // Loads an asset of a type by path (cached): a registered loader for the type, or a JSON data
  // asset {"type": "Name", ...fields}.
  static std::shared_ptr<void> loadAsset(const std::string& path, std::type_index type);
  template <typename T>
  static std::shared_ptr<T> load(const std::string& path) {
    return std::static_pointer_cast<T>(loadAsset(path, typeid(T)));
  }
  // Loads a JSON data asset whatever its type and adds it to the world's assets.
  static std::shared_ptr<Asset> loadDataAsset(const std::string& path);

  // Loads a scene file {"assets": [...], "objects": [...], "resources": {...}} into the live
  // scene. On bad content logs the error, leaves the scene as it was and returns false.
  // "resources" names, by data asset type, the file to load when that type is first asked for
  // and none is loaded ({"GameConfig": "config.json"}); nothing ever lists the content folder,
  // which on Android cannot be listed.
  static bool loadScene(const std::string& path, std::string* error = nullptr);
  // The file a loaded scene names for a data asset type.
  static std::optional<std::string> resourcePath(std::string_view typeName);
  // Loads the file named for the type; false (logged the first time when the file is bad or
  // missing) otherwise.
  static bool loadResource(std::string_view typeName);
  // Loads every resource file the loaded scenes name that exists. False (logged, with the
  // reason in *error) at the first that is damaged; missing ones are left to their lookups.
  static bool preloadResources(std::string* error = nullptr);

  using Loader = std::function<std::shared_ptr<void>(const std::string& fullPath)>;
  static void registerLoader(std::type_index type, Loader loader);

  // A top-level block of scene files that a module reads (the physics settings under
  // "physics"). The reader checks the block, failing through the context (which names the file
  // and the path), and returns what to apply once the whole scene has loaded: a scene that fails
  // applies nothing. Registering a name again replaces its reader.
  using SceneBlockReader = std::function<std::function<void()>(const Json& block, LoadContext&)>;
  static void registerSceneBlock(const std::string& name, SceneBlockReader reader);
  // Fails at the first key of an object that is not among the known ones, naming that key.
  static void rejectUnknownKeys(LoadContext& ctx, const Json& j,
                                std::initializer_list<std::string_view> known,
                                const std::string& expected);

  // Drops every cached template and asset and the scenes' resource names (tests).
  static void clearCache();

  static std::unique_ptr<EnginePart> makeState();  // the engine owns the root and the caches
};

// Data asset types: a class deriving Asset with `static void reflect(RecordBuilder<T>&)`, added
// by its module's registration function with addAssetType<Class>("Name").
struct AssetType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Asset>(const Json&, LoadContext&)> read;
  static const AssetType* find(std::string_view name);
  static const AssetType* find(std::type_index type);
  static void add(AssetType t);
};

// `name` must outlive the program (a string literal); adding a type again changes nothing.
template <typename T>
void addAssetType(const char* name) {
  AssetType::add(
      {name, typeid(T), [name](const Json& j, LoadContext& ctx) -> std::shared_ptr<Asset> {
         auto a = std::make_shared<T>();
         Json fields = j;
         fields.erase("type");
         readFields(a.get(), RecordFields<T>::get(), fields, ctx, name);
         return a;
       }});
}

}  // namespace engine
