#pragma once
// CharBaseInfo — the base of every character-like definition (characters,
// supporters, NPCs): the id, the text ids and the pictures, and the asset
// operations over the pictures. Definitions are authored components that the
// game never changes.

#include <memory>

#include "assets/campaign/IStoreAssetPath.h"
#include "assets/campaign/ResourcesLoadedInlineTexture2D.h"
#include "assets/campaign/ResourcesLoadedInlineTexture2DWithUVRect.h"
#include "engine/core/object/Component.h"
#include "profile/defs/AssetChain.h"
#include "profile/defs/IIndexedInfo.h"

class CharBaseInfo : public engine::Component, public IIndexedInfo, public IStoreAssetPath {
    BD_REFLECT_OBJECT(CharBaseInfo)
public:
    static constexpr int ATTRIB_NAME_GROUP_ID = 0;
    static constexpr int RARE_NAME_GROUP_ID = 1;
    static constexpr int KINGDOM_NAME_GROUP_ID = 6;
    static constexpr int CHAR_NAME_GROUP_ID = 7;

    int32_t charInfoId = 0;        // the definition's id
    int32_t kingdomNameId = 0;     // text index of the faction name (group Kingdom)
    int32_t charUniqueNameId = 0;  // text index of the name (group Char)
    std::shared_ptr<ResourcesLoadedInlineTexture2D> headIconRef;                  // head icon, or none
    std::shared_ptr<ResourcesLoadedInlineTexture2D> headIconCardRef;              // head icon for cards, or none
    std::shared_ptr<ResourcesLoadedInlineTexture2DWithUVRect> cardGraphicRef;     // card picture, or none
    std::shared_ptr<ResourcesLoadedInlineTexture2DWithUVRect> cardTransformGraphicRef;  // transformed card picture
    std::shared_ptr<ResourcesLoadedInlineTexture2D> skillNameGraphRef;            // skill name picture, or none

    int32_t InfoId() const override { return charInfoId; }

    engine::Texture2D* headIcon() const { return Loaded(headIconRef); }
    engine::Texture2D* headIconCard() const { return Loaded(headIconCardRef); }
    engine::Texture2D* skillNameGraph() const { return Loaded(skillNameGraphRef); }
    virtual engine::Texture2D* cardGraphic() const { return Loaded(cardGraphicRef); }
    virtual engine::Texture2D* cardTransformGraphic() const { return Loaded(cardTransformGraphicRef); }
    // True: the card picture loads and frees with the other pictures.
    virtual bool cardGraphicNeedLoaded() const { return true; }
    virtual int DefaultQuality() const { return 0; }
    virtual int MaxQuality() const { return 0; }
    virtual bool isBossType() const { return false; }

    engine::Routine loadRes() override { return AssetChain::Load(PictureLinks()); }
    void freeRes() override { AssetChain::Free(PictureLinks()); }
    void addLoadResRefCount() override { AssetChain::AddRef(PictureLinks()); }
    bool isLoadResSuccess() override { return AssetChain::AllSucceeded(PictureLinks()); }
    bool isLoadResFinish() override { return AssetChain::AllFinished(PictureLinks()); }
    bool isLoadResInProgress() override { return AssetChain::AnyInProgress(PictureLinks()); }

    // Rebuilds a table id-aligned (see IIndexedInfo.h).
    static void sortInfoArray(IIndexedInfoRes& infoRes) { SortInfoArray(infoRes); }

protected:
    // The pictures in their order: head icon, card head icon, the card
    // picture while it is loaded with them, the skill name picture.
    AssetChain::Links PictureLinks() const;

private:
    template <class P>
    static engine::Texture2D* Loaded(const P& ref) {
        return ref ? ref->getResLoaded() : nullptr;
    }
};
