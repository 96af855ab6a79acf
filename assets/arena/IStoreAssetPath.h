#pragma once
// Zestrun::IStoreAssetPath — the arena's loading contract: anything whose
// assets load on demand (references, composites, tables, rebuilders).
//
// The rules every implementation keeps:
// - Running `loadRes` to its end takes exactly one reference on the item's
//   assets, whatever the outcome, and loads them when they are not loaded;
//   the routine may end at its first step when nothing is to be waited for.
// - `addLoadResRefCount` takes one more reference without loading.
// - A holder pairs every `loadRes` it runs and every `addLoadResRefCount`
//   with exactly one `freeRes`; the last one unloads.
// - The three questions never load and never change a count.

#include "engine/core/routine/Routine.h"

namespace Zestrun {

class ReportProgressResult;

class IStoreAssetPath {
public:
    virtual ~IStoreAssetPath() = default;

    virtual engine::Routine loadRes() = 0;        // takes one reference, loading when needed
    virtual void freeRes() = 0;                   // gives one reference back
    virtual void addLoadResRefCount() = 0;        // one more reference, no load
    virtual bool isLoadResSuccess() const = 0;    // the assets are loaded
    virtual bool isLoadResFinish() const = 0;     // the last load ended (either way)
    virtual bool isLoadResInProgress() const = 0; // a load is running
    // Adds the download items the item's assets need to the collector.
    virtual void collectLoadResProgress(ReportProgressResult& result) = 0;
};

}  // namespace Zestrun
