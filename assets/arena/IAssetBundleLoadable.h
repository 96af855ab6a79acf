#pragma once
// Zestrun::IAssetBundleLoadable — what an arena reference offers so that the
// shared loader (StoreAssetPathLoader) can key, count and load it.
//
// The identity (path, file id, record kind) names the shared load record;
// the reference itself keeps no load state beyond a copy of the step for
// display. The interface's properties are read through get/set methods
// because the implementing references hold fields of the same names.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "assets/arena/IStoreAssetPath.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class AssetBundle;
}

namespace Zestrun {

class StoreAssetPathLoaderLoadVars;

class IAssetBundleLoadable : public IStoreAssetPath {
public:
    using LoadVarsPtr = std::shared_ptr<StoreAssetPathLoaderLoadVars>;

    virtual const std::string& getAssetPath() const = 0;        // project path; part of the key
    virtual const std::string& getAssetBundleName() const = 0;  // its own bundle, or ""
    virtual int64_t getAssetFileID() const = 0;                 // id inside the source file; part of the key
    virtual bool isRestoredResRef() const = 0;                  // holds its object directly
    virtual bool isNullResRef() const = 0;                      // names nothing
    virtual void setLoadResStepDebug(int32_t step) = 0;         // copy of the record's step
    // References loaded, in order, before this one; none for the plain form.
    virtual std::optional<std::vector<IAssetBundleLoadable*>> getDependentParents() const = 0;
    virtual std::type_index loadVarsType() const = 0;           // record kind; part of the key
    virtual LoadVarsPtr createLoadVars() const = 0;             // a new empty record of that kind
    virtual void onLoadResSuccess() = 0;                        // told once per successful load
    // Takes the reference's object from a loaded bundle; false when none fits.
    virtual bool setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle,
                                             const std::string& assetBundleUrl) = 0;
    virtual engine::Routine setResLoadedFromAssetBundleAsync(engine::AssetBundle* loadedAssetBundle,
                                                             const std::string& assetBundleUrl,
                                                             std::function<void(bool)> finishAction) = 0;
    virtual void clearResLoaded() = 0;                          // drops the object taken in
};

// The typed view: the loaded object as T. (A separate name, since C++ has
// no class and template of one name.)
template <class T>
class IAssetBundleLoadableT : public virtual IAssetBundleLoadable {
public:
    virtual T* getResLoaded() const = 0;
};

}  // namespace Zestrun
