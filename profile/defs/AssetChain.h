#pragma once
// AssetChain — the asset operations of a definition over the references it
// holds, in the definition's member order. A definition lists its present
// references (nulls left out) and the chain gives what every definition and
// table does with them:
//   loadRes      steps each reference's load routine to its end, in order,
//                handing on what it waits for;
//   freeRes, addLoadResRefCount   call each in order;
//   isLoadResSuccess, isLoadResFinish   true when true for all (and for none);
//   isLoadResInProgress                 true when true for any.
// The queries stop at the first reference that decides the answer.

#include <memory>
#include <vector>

#include "assets/campaign/IStoreAssetPath.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"

namespace AssetChain {

using Links = std::vector<IStoreAssetPath*>;

// Runs each load to its end in turn. The list is taken by value: the
// routine outlives the call that built it.
inline engine::Routine Load(Links links) {
    for (IStoreAssetPath* link : links) co_yield link->loadRes();
}
inline void Free(const Links& links) {
    for (IStoreAssetPath* link : links) link->freeRes();
}
inline void AddRef(const Links& links) {
    for (IStoreAssetPath* link : links) link->addLoadResRefCount();
}
inline bool AllSucceeded(const Links& links) {
    for (IStoreAssetPath* link : links)
        if (!link->isLoadResSuccess()) return false;
    return true;
}
inline bool AllFinished(const Links& links) {
    for (IStoreAssetPath* link : links)
        if (!link->isLoadResFinish()) return false;
    return true;
}
inline bool AnyInProgress(const Links& links) {
    for (IStoreAssetPath* link : links)
        if (link->isLoadResInProgress()) return true;
    return false;
}

// Appends a reference when it is present (a live Ref, a non-null shared_ptr).
template <class T>
void AddIfPresent(Links& links, const engine::Ref<T>& ref) {
    if (T* p = ref.Get()) links.push_back(p);
}
template <class T>
void AddIfPresent(Links& links, const std::shared_ptr<T>& ref) {
    if (ref) links.push_back(ref.get());
}

}  // namespace AssetChain
