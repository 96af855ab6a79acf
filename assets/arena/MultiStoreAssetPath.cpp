/*
 * Applies each loading operation to a list of members, so that a composite can answer as one item.
 * Null entries are skipped throughout, and a member listed twice is both loaded and freed twice,
 * which keeps its count balanced. Loads are all started before the first wait.
 */
#include "assets/arena/MultiStoreAssetPath.h"

#include "engine/core/errors/Exceptions.h"

BD_REGISTER_TYPE(Zestrun::StoreAssetPathBase)
BD_REGISTER_TYPE(Zestrun::StoreAssetPathInFolder)

namespace Zestrun {

void StoreAssetPathBase::Reflect(engine::TypeBuilder<StoreAssetPathBase>& type) { type.Base<engine::Component>(); }
void StoreAssetPathInFolder::Reflect(engine::TypeBuilder<StoreAssetPathInFolder>& type) {
    type.Base<engine::Component>();
}

engine::Routine MultiStoreAssetPath::multiLoadRes(Members members) {
    // Start every load in this first step; keep those still running with
    // the wait each gave.
    std::vector<engine::Routine> kept;
    for (IStoreAssetPath* member : members) {
        if (!member) continue;
        engine::Routine load = member->loadRes();
        // False means the load ended at its first step, so there is nothing left to wait for.
        if (load.MoveNext()) kept.push_back(std::move(load));
    }
    // Then wait for them one after another.
    for (engine::Routine& load : kept) {
        // The first MoveNext has already run, so its wait is yielded before stepping again. If A
        // ends at once while B and C wait, B is stepped to its end before C is stepped again.
        do {
            co_yield load.Current();
        } while (load.MoveNext());
    }
}

void MultiStoreAssetPath::multiFreeRes(const Members& members) {
    for (IStoreAssetPath* member : members)
        if (member) member->freeRes();
}

void MultiStoreAssetPath::multiAddLoadResRefCount(const Members& members) {
    for (IStoreAssetPath* member : members)
        if (member) member->addLoadResRefCount();
}

bool MultiStoreAssetPath::multiIsLoadResSuccess(const Members& members) {
    for (IStoreAssetPath* member : members)
        if (member && !member->isLoadResSuccess()) return false;
    // An empty or all-null list counts as successful and finished, but not as in progress.
    return true;
}

bool MultiStoreAssetPath::multiIsLoadResFinish(const Members& members) {
    for (IStoreAssetPath* member : members)
        if (member && !member->isLoadResFinish()) return false;
    return true;
}

bool MultiStoreAssetPath::multiIsLoadResInProgress(const Members& members) {
    for (IStoreAssetPath* member : members)
        if (member && member->isLoadResInProgress()) return true;
    return false;
}

void MultiStoreAssetPath::multiCollectLoadResProgress(const Members& members, ReportProgressResult& result) {
    for (IStoreAssetPath* member : members)
        if (member) member->collectLoadResProgress(result);
}

// With no co_yield or co_return this is a plain function, so it throws at the call itself, not at
// the first MoveNext.
engine::Routine StoreAssetPathInFolder::loadRes() {
    throw ::NotSupportedException("loading functions not supported");
}

}  // namespace Zestrun
