#pragma once
// PrefabedObjectRebuilder — the campaign's placed-object rebuilder
// (assets/campaign/PlacedObjectRebuilder.h) on the campaign's loading
// contract. A root record's copy is placed under the rebuilder like the
// others, then moved to the scene's top level, keeping its world pose.

#include "assets/campaign/IStoreAssetPath.h"
#include "assets/campaign/PlacedObjectRebuilder.h"
#include "assets/campaign/ResourcesLoadedInlineGameObject.h"

// The campaign's side of the placed-object rebuilder.
struct CampaignPlacedObjects {
    using TemplateRef = ResourcesLoadedInlineGameObject;
    static constexpr bool kParentsRootCopies = true;
    static constexpr bool kKeepsTemplateScale = false;
};

class PrefabedObjectRebuilder : public rebuilder::PlacedObjectRebuilder<CampaignPlacedObjects>, public IStoreAssetPath {
    BD_REFLECT_OBJECT(PrefabedObjectRebuilder)
public:
    engine::Routine loadRes() override { return loadAll(); }
    void freeRes() override { freeAll(); }
    void addLoadResRefCount() override { addRefAll(); }
    bool isLoadResSuccess() override { return allLoaded(storedMapObjects); }
    bool isLoadResFinish() override { return allFinished(storedMapObjects); }
    bool isLoadResInProgress() override { return false; }
};
