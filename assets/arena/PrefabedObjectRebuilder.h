#pragma once
// Zestrun::PrefabedObjectRebuilder — the arena's placed-object rebuilder
// (assets/campaign/PlacedObjectRebuilder.h) on the arena's loading contract,
// with root records never parented: a root copy keeps the world pose it was
// made at; a child copy gets the record's local pose and the template's own
// local scale under the rebuilder.

#include "assets/arena/IStoreAssetPath.h"
#include "assets/arena/ResourcesLoadedRes.h"
#include "assets/campaign/PlacedObjectRebuilder.h"

namespace Zestrun {

// The arena's side of the placed-object rebuilder.
struct ArenaPlacedObjects {
    using TemplateRef = ResourcesLoadedInlineGameObject;
    static constexpr bool kParentsRootCopies = false;
    static constexpr bool kKeepsTemplateScale = true;
};

class PrefabedObjectRebuilder : public rebuilder::PlacedObjectRebuilder<ArenaPlacedObjects>, public IStoreAssetPath {
    BD_REFLECT_OBJECT(PrefabedObjectRebuilder)
public:
    engine::Routine loadRes() override { return loadAll(); }
    void freeRes() override { freeAll(); }
    void addLoadResRefCount() override { addRefAll(); }
    bool isLoadResSuccess() const override { return allLoaded(storedMapObjects); }
    bool isLoadResFinish() const override { return allFinished(storedMapObjects); }
    bool isLoadResInProgress() const override { return false; }
    void collectLoadResProgress(ReportProgressResult&) override {}
};

}  // namespace Zestrun
