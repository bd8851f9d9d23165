#pragma once
// The one data asset of a type, found among the loaded assets on first use and kept.
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

// How data assets are loaded from the content store when none is loaded yet; boot installs it.
class AssetResources {
 public:
  using Loader = std::function<void(const std::string& typeName)>;
  static void setLoader(Loader loader) { loaderSlot() = std::move(loader); }
  static void loadAll(const std::string& typeName) {
    if (loaderSlot()) loaderSlot()(typeName);
  }

 private:
  static Loader& loaderSlot() {
    static Loader l;
    return l;
  }
};

template <typename T>
class SingletonDataAsset : public engine::Asset {
 public:
  static T* Instance() {
    engine::World& world = engine::World::instance();
    if (s_Instance && s_Generation == world.assetGeneration()) return s_Instance;
    s_Instance = nullptr;
    auto list = world.findAssetsOfType<T>();
    if (list.empty()) {
      AssetResources::loadAll(T::kTypeName);
      list = world.findAssetsOfType<T>();
    }
    if (!list.empty() && list.front()) {
      s_Instance = list.front();
      s_Generation = world.assetGeneration();
    }
    if (list.size() > 1)
      engine::logError(
          "[SingletonDataAsset] You have more than 1 object of type - {}. Choosing first.",
          T::kTypeName);
    if (list.empty())
      engine::logError(
          "[SingletonDataAsset] Something is wrong. Can't find the object - {}. Make sure it's on "
          "the Resources folder.",
          T::kTypeName);
    return s_Instance;
  }

 private:
  // Cached with the world's asset generation: once the assets are dropped it reads stale.
  inline static T* s_Instance = nullptr;
  inline static uint64_t s_Generation = 0;
};

}  // namespace game
