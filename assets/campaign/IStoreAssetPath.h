#pragma once
// IStoreAssetPath — anything whose assets load on demand: asset references,
// and the definition records that hold them.
//
// A holder runs loadRes to its end (directly, or nested in its own routine,
// passing on what it yields), uses the asset only when isLoadResSuccess, and
// pairs every load it ran and every addLoadResRefCount with one freeRes.
// Records that hold several references apply each operation to their present
// members in a fixed order: loaded when every member is, finished when every
// member is, in progress when any member is.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class IStoreAssetPath {
    BD_REFLECT_INTERFACE(IStoreAssetPath)
    virtual ~IStoreAssetPath() = default;

    // Starts the load; the holder steps the routine to its end.
    virtual engine::Routine loadRes() = 0;
    // Gives back one reference.
    virtual void freeRes() = 0;
    // Takes one more reference on something already loaded.
    virtual void addLoadResRefCount() = 0;
    // Loaded and usable.
    virtual bool isLoadResSuccess() = 0;
    // The load ended, in success or failure.
    virtual bool isLoadResFinish() = 0;
    // A load runs.
    virtual bool isLoadResInProgress() = 0;
};
