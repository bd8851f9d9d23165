/*
 * Turns JSON content files into templates, data assets and scenes, and caches loaded templates and
 * assets by path. FileLoader does the work for one file: buildObject() and buildComponent() create
 * the tree and queue references, then resolve() fills them in once the objects they may name
 * exist. A file that names another goes back through Content::loadTemplate or Content::loadAsset,
 * so loads nest, and the two loading lists in State catch cycles and excessive depth. Errors
 * travel as ContentError, gaining the outer file's label and JSON path on the way, until
 * loadScene, loadResource or preloadResources logs them and returns false.
 */
#include "engine/content/content.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string_view>

#include "engine/content/json_text.h"
#include "engine/core/engine_part.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_system.h"
#include "engine/platform/install_dir.h"

namespace engine {
namespace {

// The caches are keyed by the path as content writes it, not by the full path. Assets also carry
// their type in the key, so one path can be held once for each type it was loaded as. The maps
// with std::less<> can be searched with a string_view without building a string.
struct State {
  std::string root = InstallDir::contentDir();
  std::map<std::string, Ref<GameObject>> templates;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets;
  std::vector<std::string> loading;        // template files being built (cycle detection)
  std::vector<std::string> loadingAssets;  // data assets being read (cycle detection)
  // Files that failed to load, with their error: each content file is read at most once, so a
  // damaged or missing file asked for every frame never sends the game back to the disk.
  std::map<std::string, std::string, std::less<>> failed;
  std::map<std::string, std::string, std::less<>>
      resources;  // data asset type -> path, from scenes
};

// Objects deeper than this below a root are refused: building, copying and destroying walk the
// tree recursively. Real content nests a dozen levels.
constexpr int kMaxObjectDepth = 100;
// Templates placing templates placing templates...: each level is a stack of loader frames.
constexpr size_t kMaxFileNesting = 32;
struct ContentPart final : EnginePart {
  static constexpr PartId kPart = PartId::Content;
  State state;
};

State& state() { return enginePart<ContentPart>().state; }

// Loaders and asset types describe the code, not a run: registered once for the process.
std::map<std::type_index, Content::Loader>& loaders() {
  // A function-local static is built on first use, so a loader can be registered from a static
  // initializer in another source file, whatever order those run in.
  static std::map<std::type_index, Content::Loader> l;
  return l;
}

// The scene blocks modules read, in the order they were registered.
std::vector<std::pair<std::string, Content::SceneBlockReader>>& sceneBlocks() {
  static std::vector<std::pair<std::string, Content::SceneBlockReader>> b;
  return b;
}

std::map<std::string, AssetType, std::less<>>& assetTypes() {
  static std::map<std::string, AssetType, std::less<>> t;
  return t;
}

std::string fullPath(const std::string& rel) {
  // A path starting with a slash is used as it stands; any other is taken below the root, so
  // "a/b.json" under "/game/content" becomes "/game/content/a/b.json".
  if (!rel.empty() && rel[0] == '/') return rel;
  return state().root + "/" + rel;
}

// The file's text, or a ContentError naming the content path.
std::string readText(const std::string& path) {
  FileContents c = FileSystem::read(fullPath(path), FileKind::Content);
  // The explicit move is needed to avoid a copy, since a member of a local is not moved on return
  // by itself.
  if (c.outcome == ReadOutcome::Ok) return std::move(c.data);
  if (c.outcome == ReadOutcome::Missing)
    throw ContentError(path + ": cannot read the file " + fullPath(path) + " (it does not exist)");
  throw ContentError(path + ": cannot read the file (" + c.error + ")");
}

// Levels of objects below (and including) o.
int heightOf(const GameObject& o) {
  // An object without children has height 1; a root with a child that has a child of its own has
  // height 3.
  int h = 0;
  for (const Transform* c : o.transform().children()) h = std::max(h, heightOf(*c->gameObject()));
  return h + 1;
}

int depthOf(const Transform* t) {
  // Counts t itself and its ancestors: null gives 0 and a root gives 1, so the depth of a new
  // object is that of its parent plus one.
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}

// Builds one file's object tree as a template and resolves its references.
class FileLoader : public LoadContext {
 public:
  explicit FileLoader(std::string label) : m_Label(std::move(label)) {}

  // Joins the current JSON path into the message. Parts that start with a bracket attach directly
  // and others get a dot, so "children", "[2]" and "position" read as children[2].position.
  void raise(const std::string& problem) override {
    std::string p;
    for (const auto& part : m_Path) {
      if (!p.empty() && part[0] != '[') p += '.';
      p += part;
    }
    throw ContentError(m_Label + ": " + (p.empty() ? "" : p + ": ") + problem);
  }
  void pushPath(const std::string& part) override { m_Path.push_back(part); }
  void popPath() override { m_Path.pop_back(); }
  void rejectUnknownKeys(const Json& j, std::initializer_list<std::string_view> known,
                         const char* expected) {
    Content::rejectUnknownKeys(*this, j, known, expected);
  }

  void deferRef(const std::string& path, ObjectId* slot, std::function<Object*(GameObject*)> pick,
                const char* wanted) override {
    // The reference is only queued, because its path may name an object that is built later in the
    // file. The current JSON path is stored with it so that a failure in resolve() can still say
    // where it was written. The slot must stay valid until then.
    m_Refs.push_back({path, slot, std::move(pick), wanted, m_Path});
  }
  std::shared_ptr<void> loadAsset(const std::string& path, std::type_index type) override {
    try {
      return Content::loadAsset(path, type);
    } catch (const ContentError& e) {
      // Reports the inner error as one of this file, at the field that asked for the asset, so the
      // message shows the chain of files from the outermost to the faulty one.
      fail(std::string("in asset \"") + path + "\": " + e.what());
    }
  }
  GameObject* loadTemplate(const std::string& path) override {
    try {
      return Content::loadTemplate(path);
    } catch (const ContentError& e) {
      fail(std::string("in template \"") + path + "\": " + e.what());
    }
  }

  Json parse(const std::string& text) {
    Json j;
    std::string error;
    if (!JsonText::parse(text, j, error)) fail(error);
    return j;
  }

  // Builds the object described by j under parent (both templates). Cleans up on failure.
  GameObject* buildObject(const Json& j, Transform* parent) {
    if (!j.is_object()) fail(std::string("expected an object, found ") + j.type_name());
    // Checked before anything is created, which bounds the recursion through children as well as
    // the finished tree.
    const int depth = depthOf(parent) + 1;
    if (depth > kMaxObjectDepth)
      fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    GameObject* o = nullptr;
    // The template is looked up ahead of the other keys because they are applied to the object it
    // produces, wherever the key stands in the file.
    if (j.contains("template")) {
      const Json& t = j["template"];
      if (!t.is_string()) {
        ScopedPath p(*this, "template");
        fail("expected a template path (string)");
      }
      GameObject* tmpl;
      {
        ScopedPath p(*this, "template");
        tmpl = loadTemplate(t.get<std::string>());
        // The template's root takes the level of this object, so the copy reaches depth - 1 +
        // height. At depth 98 a template of height 3 ends at level 100 and is accepted, while one
        // of height 4 is refused.
        if (depth - 1 + heightOf(*tmpl) > kMaxObjectDepth)
          fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) +
               " levels with this template");
      }
      o = World::instance().copyTemplate(*tmpl, parent);
    } else {
      o = GameObject::createTemplate("GameObject", parent);
    }
    // Recorded before any key is read, so that if one of them fails the caller can find the
    // half-built tree through root() and destroy it. Children have a parent and leave it alone.
    if (!parent) m_Root = o;
    // On a template copy the keys act as overrides: name, layer, active and the transform values
    // replace what was copied, while components and children are added to what the copy already
    // has.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      ScopedPath p(*this, key);
      if (key == "template") continue;
      if (key == "name") {
        std::string name;
        FieldTraits<std::string>::read(v, name, *this);
        o->setName(name);
      } else if (key == "layer") {
        int layer = 0;
        FieldTraits<int>::read(v, layer, *this);
        if (layer < 0 || layer > 31) fail("layer must be 0 to 31");
        o->setLayer(layer);
      } else if (key == "active") {
        bool a = true;
        FieldTraits<bool>::read(v, a, *this);
        o->setActive(a);
      } else if (key == "position") {
        glm::vec3 pos;
        FieldTraits<glm::vec3>::read(v, pos, *this);
        o->transform().setLocalPosition(pos);
      } else if (key == "rotation") {
        glm::quat q;
        FieldTraits<glm::quat>::read(v, q, *this);
        o->transform().setLocalRotation(q);
      } else if (key == "scale") {
        glm::vec3 s;
        FieldTraits<glm::vec3>::read(v, s, *this);
        o->transform().setLocalScale(s);
      } else if (key == "components") {
        if (!v.is_array()) fail("expected an array of components");
        for (size_t i = 0; i < v.size(); ++i) {
          ScopedPath pi(*this, "[" + std::to_string(i) + "]");
          buildComponent(*o, v[i]);
        }
      } else if (key == "children") {
        if (!v.is_array()) fail("expected an array of objects");
        for (size_t i = 0; i < v.size(); ++i) {
          ScopedPath pi(*this, "[" + std::to_string(i) + "]");
          buildObject(v[i], &o->transform());
        }
      } else {
        fail(
            "unknown key (expected name, layer, active, position, rotation, scale, components, "
            "children or template)");
      }
    }
    return o;
  }

  void buildComponent(GameObject& o, const Json& j) {
    if (!j.is_object()) fail(std::string("expected a component object, found ") + j.type_name());
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) fail("component without a \"type\" name");
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeInfo::find(typeName);
    if (!type) {
      ScopedPath p(*this, "type");
      fail("unknown component type \"" + typeName + "\"");
    }
    if (!type->create) {
      ScopedPath p(*this, "type");
      fail("component type \"" + typeName + "\" is abstract");
    }
    Component* c = o.addComponent(*type);
    // Remembered so that resolve() can call resolveReferences() on it once the slots are filled.
    // Components that arrive inside a template copy are not added here.
    m_Created.emplace_back(c);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      ScopedPath p(*this, key);
      if (key == "enabled") {
        bool e = true;
        FieldTraits<bool>::read(it.value(), e, *this);
        c->setEnabled(e);
        continue;
      }
      const FieldInfo* field = nullptr;
      const TypeInfo* owner = nullptr;
      // Searches the component's own type first and then its bases, so a field of a derived type
      // hides one of the same name further up. The inner break leaves one level, and the test on
      // field ends the climb.
      for (const TypeInfo* level = type; level && !field; level = level->base)
        for (const FieldInfo& f : level->fields)
          if (f.name == key) {
            field = &f;
            owner = level;
            break;
          }
      if (!field) fail("unknown field of " + typeName);
      // A JSON type error from the reader is turned into a ContentError here, while the path entry
      // for this key is still in place, so the message names the field.
      try {
        // The reader works on the class that declares the field, which may be a base, so the
        // component pointer is first converted by that level's self().
        field->read(owner->self(c), it.value(), *this);
      } catch (const Json::exception& e) {
        fail(e.what());
      }
    }
  }

  // Walks a path such as "Tank/Turret/Gun" one part at a time and returns null as soon as a part
  // is not found. With roots given, the first part is matched against the names of the scene's
  // root objects, the first match winning, and the rest go through Transform::find. An empty path
  // or "." means base, which is null for a scene or a data asset.
  GameObject* findPath(GameObject* base, const std::string& path,
                       const std::vector<GameObject*>* roots) {
    if (path.empty() || path == ".") return base;
    size_t start = 0;
    GameObject* cur = base;
    bool first = true;
    while (start <= path.size()) {
      size_t slash = path.find('/', start);
      std::string part =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (first && roots) {
        cur = nullptr;
        for (GameObject* r : *roots)
          if (r->name() == part) {
            cur = r;
            break;
          }
      } else {
        Transform* t = cur ? cur->transform().find(part) : nullptr;
        cur = t ? t->gameObject() : nullptr;
      }
      first = false;
      if (!cur) return nullptr;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return cur;
  }

  // Resolves the deferred references against `base` (a template root) or the scene's roots.
  void resolve(GameObject* base, const std::vector<GameObject*>* roots = nullptr) {
    for (auto& r : m_Refs) {
      // Puts back the path saved by deferRef(), so that the failures below point at the reference
      // and not at the end of the file.
      m_Path = r.jsonPath;
      GameObject* target = findPath(base, r.path, roots);
      if (!target) fail("no object at path \"" + r.path + "\"");
      Object* picked = r.pick(target);
      if (!picked) fail("object \"" + r.path + "\" has no " + r.wanted);
      *r.slot = picked->id();
    }
    m_Path.clear();
    m_Refs.clear();
    // A second pass, after every slot has its id, so a component's resolveReferences() can rely on
    // the references of the others too. The Ref gives null for a component that no longer exists.
    for (auto& ref : m_Created)
      if (Component* c = ref.get()) c->resolveReferences();
    m_Created.clear();
  }

  GameObject* root() const { return m_Root; }

 private:
  struct PendingRef {
    std::string path;
    ObjectId* slot;
    std::function<Object*(GameObject*)> pick;
    std::string wanted;
    std::vector<std::string> jsonPath;
  };
  std::string m_Label;
  std::vector<std::string> m_Path;
  std::vector<PendingRef> m_Refs;
  std::vector<Ref<Component>> m_Created;
  GameObject* m_Root = nullptr;
};

// Builds a complete template or nothing: on any exception the partial tree is destroyed before the
// error goes on. The parent is null, so the result is a root, and resolve() looks up references
// from it.
GameObject* buildFrom(const std::string& text, const std::string& label) {
  FileLoader loader(label);
  try {
    Json j = loader.parse(text);
    GameObject* root = loader.buildObject(j, nullptr);
    loader.resolve(root);
    return root;
  } catch (...) {
    if (loader.root()) destroyImmediate(loader.root());
    throw;
  }
}

}  // namespace

void Content::setRoot(std::string dir) {
  state().root = std::move(dir);
  // Remembered failures belong to the old directory, so the same paths may be tried again. What
  // has already loaded stays cached until clearCache().
  state().failed.clear();
}
const std::string& Content::root() { return state().root; }

bool Content::checkRoot(std::string& problem) { return checkRoot(state().root, problem); }

bool Content::checkRoot(const std::string& dir, std::string& problem) {
  // With an error_code the query reports trouble instead of throwing. The problem text is written
  // only when the result is false.
  std::error_code ec;
  const auto st = std::filesystem::status(dir, ec);
  if (ec || !std::filesystem::exists(st))
    problem = "the content directory " + dir + " does not exist";
  else if (!std::filesystem::is_directory(st))
    problem = dir + " is not a directory";
  else
    return true;
  return false;
}

GameObject* Content::buildTemplate(const std::string& jsonText, const std::string& label) {
  return buildFrom(jsonText, label);
}

GameObject* Content::loadTemplate(const std::string& path) {
  State& s = state();
  auto it = s.templates.find(path);
  // The Ref is tested as well as the entry, because the cached object may have been destroyed
  // since; the template is then built again and the entry replaced.
  if (it != s.templates.end() && it->second) return it->second.get();
  for (const auto& l : s.loading)
    if (l == path) throw ContentError(path + ": the template includes itself");
  // Templates and data assets can load each other, so the two lists are counted together. With 32
  // files in progress the next one is refused.
  if (s.loading.size() + s.loadingAssets.size() >= kMaxFileNesting)
    throw ContentError(path + ": files nested more than " + std::to_string(kMaxFileNesting) +
                       " deep");
  const std::string text = readText(path);
  // Listed only after the text was read, so a failed read has nothing to undo. From here both ways
  // out must pop the entry, or later loads of this path would be taken for a cycle.
  s.loading.push_back(path);
  GameObject* root = nullptr;
  try {
    root = buildFrom(text, path);
  } catch (...) {
    s.loading.pop_back();
    throw;
  }
  s.loading.pop_back();
  s.templates[path] = root;
  return root;
}

// Types with a registered loader get the full path and are read by it; other types must be
// registered asset types and go through loadDataAsset. Failure is a ContentError, never a null
// result.
std::shared_ptr<void> Content::loadAsset(const std::string& path, std::type_index type) {
  State& s = state();
  auto key = std::make_pair(path, type);
  auto it = s.assets.find(key);
  if (it != s.assets.end()) return it->second;
  std::shared_ptr<void> result;
  auto lit = loaders().find(type);
  if (lit != loaders().end()) {
    result = lit->second(fullPath(path));
    if (!result) throw ContentError(path + ": cannot load the asset");
  } else {
    const AssetType* at = AssetType::find(type);
    if (!at) throw ContentError(path + ": no loader for this kind of asset");
    std::shared_ptr<Asset> a = loadDataAsset(path);
    // Applied to a reference, typeid gives the asset's actual class, which the file chooses with
    // its "type" key, and this must be exactly the type the caller asked for.
    const Asset& loaded = *a;
    if (std::type_index(typeid(loaded)) != type)
      throw ContentError(path + ": the asset is not a " + at->name);
    result = a;
  }
  s.assets[key] = result;
  return result;
}

namespace {
std::shared_ptr<Asset> readDataAsset(const std::string& path);
}  // namespace

std::shared_ptr<Asset> Content::loadDataAsset(const std::string& path) {
  State& s = state();
  // The caller knows the path but not the type, so the cache is scanned instead of searched by
  // key. The asset type test matters: what a registered loader returned under the same path need
  // not be an Asset, and the cast would be invalid for it.
  for (auto& [key, value] : s.assets)
    if (key.first == path && AssetType::find(key.second))
      return std::static_pointer_cast<Asset>(value);
  // A file that failed before throws its stored message again without touching the disk.
  if (auto f = s.failed.find(path); f != s.failed.end()) throw ContentError(f->second);
  for (const auto& l : s.loadingAssets)
    if (l == path) throw ContentError(path + ": the data asset refers to itself");
  if (s.loading.size() + s.loadingAssets.size() >= kMaxFileNesting)
    throw ContentError(path + ": files nested more than " + std::to_string(kMaxFileNesting) +
                       " deep");
  try {
    return readDataAsset(path);
  } catch (const ContentError& e) {
    s.failed.emplace(path, e.what());
    throw;
  }
}

namespace {
std::shared_ptr<Asset> readDataAsset(const std::string& path) {
  State& s = state();
  const std::string text = readText(path);
  FileLoader loader(path);
  Json j = loader.parse(text);
  if (!j.is_object()) loader.fail("a data asset must be a JSON object");
  auto t = j.find("type");
  if (t == j.end() || !t->is_string()) loader.fail("a data asset needs a \"type\" name");
  const AssetType* at = AssetType::find(t->get<std::string>());
  if (!at) {
    ScopedPath p(loader, "type");
    loader.fail("unknown asset type \"" + t->get<std::string>() + "\"");
  }
  // Nothing above can load another file, but at->read can, so the path is listed from here. Each
  // way out of the try pops it exactly once, before the error is passed on.
  s.loadingAssets.push_back(path);
  std::shared_ptr<Asset> a;
  try {
    a = at->read(j, loader);
    // There is no base object and no list of roots, so an object reference queued by a data asset
    // ends in the "no object at path" error.
    loader.resolve(nullptr);
  } catch (const Json::exception& e) {
    s.loadingAssets.pop_back();
    loader.fail(e.what());
  } catch (...) {
    s.loadingAssets.pop_back();
    throw;
  }
  s.loadingAssets.pop_back();
  a->path = path;
  // Filed under its registered type, the key loadAsset searches, so later fields naming this path
  // share the one object.
  s.assets[{path, at->type}] = a;
  World::instance().addAsset(a);
  return a;
}
}  // namespace

void Content::registerSceneBlock(const std::string& name, SceneBlockReader reader) {
  // Registering a name again replaces its reader in place, which keeps the order and prevents a
  // block from being read twice.
  for (auto& block : sceneBlocks())
    if (block.first == name) {
      block.second = std::move(reader);
      return;
    }
  sceneBlocks().emplace_back(name, std::move(reader));
}

void Content::rejectUnknownKeys(LoadContext& ctx, const Json& j,
                                std::initializer_list<std::string_view> known,
                                const std::string& expected) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      ScopedPath p(ctx, it.key());
      ctx.fail("unknown key (expected " + expected + ")");
    }
}

// Loads in two stages. Everything that can fail is read, built and resolved first, into locals and
// template objects; only then are the resources, the scene blocks and the objects handed over. On
// a ContentError the objects are destroyed and the message is logged and copied to error.
bool Content::loadScene(const std::string& path, std::string* error) {
  std::vector<GameObject*> roots;
  std::map<std::string, std::string, std::less<>> resources;
  std::vector<std::function<void()>> blockApplies;
  FileLoader loader(path);
  try {
    const std::string text = readText(path);
    Json j = loader.parse(text);
    if (!j.is_object())
      loader.fail("a scene must be a JSON object with \"assets\" and \"objects\"");
    // The known keys depend on which scene blocks are registered, so the list is put together at
    // run time. With none registered, the message says "expected assets, objects or resources".
    std::vector<std::string> keys = {"assets", "objects", "resources"};
    for (const auto& block : sceneBlocks()) keys.push_back(block.first);
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
      std::string expected;
      for (size_t i = 0; i < keys.size(); ++i)
        expected += (i == 0 ? "" : i + 1 == keys.size() ? " or " : ", ") + keys[i];
      ScopedPath p(loader, it.key());
      loader.fail("unknown key (expected " + expected + ")");
    }
    for (const auto& [name, reader] : sceneBlocks()) {
      if (!j.contains(name)) continue;
      ScopedPath p(loader, name);
      // A reader parses its block now but returns the step that takes effect, which is kept until
      // the whole scene has loaded. An empty function means there is nothing to apply.
      if (std::function<void()> apply = reader(j[name], loader)) blockApplies.push_back(apply);
    }
    if (j.contains("resources")) {
      ScopedPath p(loader, "resources");
      const Json& r = j["resources"];
      if (!r.is_object()) loader.fail("expected an object of asset type names and paths");
      for (auto it = r.begin(); it != r.end(); ++it) {
        ScopedPath pi(loader, it.key());
        if (!it.value().is_string()) loader.fail("expected an asset path (string)");
        resources[it.key()] = it.value().get<std::string>();
      }
    }
    if (j.contains("assets")) {
      ScopedPath p(loader, "assets");
      const Json& a = j["assets"];
      if (!a.is_array()) loader.fail("expected an array of asset paths");
      for (size_t i = 0; i < a.size(); ++i) {
        ScopedPath pi(loader, "[" + std::to_string(i) + "]");
        if (!a[i].is_string()) loader.fail("expected an asset path (string)");
        try {
          // Loaded ahead of the objects, so fields that name these files find them in the cache.
          loadDataAsset(a[i].get<std::string>());
        } catch (const ContentError& e) {
          loader.fail(e.what());
        }
      }
    }
    if (j.contains("objects")) {
      ScopedPath p(loader, "objects");
      const Json& objs = j["objects"];
      if (!objs.is_array()) loader.fail("expected an array of objects");
      for (size_t i = 0; i < objs.size(); ++i) {
        ScopedPath pi(loader, "[" + std::to_string(i) + "]");
        roots.push_back(loader.buildObject(objs[i], nullptr));
      }
    }
    loader.resolve(nullptr, &roots);
  } catch (const ContentError& e) {
    // A root joins the list only after buildObject() returns. If building failed halfway, the
    // unfinished root is known only to the loader and is destroyed here; if a later step failed,
    // the loader's root is already in the list and must not be destroyed twice.
    if (loader.root() && std::find(roots.begin(), roots.end(), loader.root()) == roots.end())
      destroyImmediate(loader.root());
    for (GameObject* r : roots) destroyImmediate(r);
    logError("{}", e.what());
    if (error) *error = e.what();
    return false;
  }
  // Reached only after the scene was built and resolved, so a failed load changes no resource path
  // and applies no block. Entries are set one by one: a type this scene does not name keeps the
  // path it had.
  for (auto& [type, resourcePath] : resources) state().resources[type] = resourcePath;
  for (const auto& apply : blockApplies) apply();
  World::instance().adoptIntoScene(roots);
  return true;
}

std::optional<std::string> Content::resourcePath(std::string_view typeName) {
  const State& s = state();
  auto it = s.resources.find(typeName);
  if (it == s.resources.end()) return std::nullopt;
  return it->second;
}

bool Content::loadResource(std::string_view typeName) {
  std::optional<std::string> path = resourcePath(typeName);
  if (!path) return false;
  // Asked before the load, because a failing loadDataAsset records the path itself and afterwards
  // a first failure could not be told from a repeated one.
  const bool seenBefore = state().failed.count(*path) > 0;
  try {
    loadDataAsset(*path);
    return true;
  } catch (const ContentError& e) {
    if (!seenBefore) logError("{}", e.what());  // once; the file is not read again
    return false;
  }
}

bool Content::preloadResources(std::string* error) {
  for (const auto& [type, path] : state().resources) {
    // A missing file is the asset lookup's to report, at every lookup; a damaged one is an error
    // now.
    if (!FileSystem::exists(fullPath(path))) continue;
    try {
      loadDataAsset(path);
    } catch (const ContentError& e) {
      logError("{}", e.what());
      if (error) *error = e.what();
      return false;
    }
  }
  return true;
}

void Content::registerLoader(std::type_index type, Loader loader) {
  loaders()[type] = std::move(loader);
}

std::unique_ptr<EnginePart> Content::makeState() { return std::make_unique<ContentPart>(); }

// Template objects are destroyed explicitly, since dropping a Ref does not do it, whereas assets
// only lose the cache's share and live on while others hold them. The root directory and the
// registered loaders, scene blocks and asset types are kept.
void Content::clearCache() {
  State& s = state();
  for (auto& [_, t] : s.templates)
    if (t) destroyImmediate(t.get());
  s.templates.clear();
  s.assets.clear();
  s.resources.clear();
  s.failed.clear();
}

// The pointer stays good when more types are added, because a std::map does not move its entries.
const AssetType* AssetType::find(std::string_view name) {
  auto& t = assetTypes();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

const AssetType* AssetType::find(std::type_index type) {
  // Entries are keyed by name, so a search by type goes through them all; null means the type is
  // not a data asset.
  for (auto& [_, t] : assetTypes())
    if (t.type == type) return &t;
  return nullptr;
}

void AssetType::add(AssetType t) {
  // The key is copied first, as t is moved into the table. Adding a name again replaces the
  // earlier entry.
  std::string name = t.name;
  assetTypes()[name] = std::move(t);
}

}  // namespace engine
