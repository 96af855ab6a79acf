/*
 * Registers the fields of a character-like definition and builds, afresh on every call, the
 * picture list that its load, free, count and state operations all share.
 */
#include "profile/defs/CharBaseInfo.h"

BD_REGISTER_TYPE(CharBaseInfo)

void CharBaseInfo::Reflect(engine::TypeBuilder<CharBaseInfo>& type) {
    type.Base<engine::Component>()
        .Implements<IIndexedInfo>()
        .Implements<IStoreAssetPath>()
        .Field("charInfoId", &CharBaseInfo::charInfoId)
        .Field("kingdomNameId", &CharBaseInfo::kingdomNameId)
        .Field("charUniqueNameId", &CharBaseInfo::charUniqueNameId)
        .Field("headIconRef", &CharBaseInfo::headIconRef)
        .Field("headIconCardRef", &CharBaseInfo::headIconCardRef)
        .Field("cardGraphicRef", &CharBaseInfo::cardGraphicRef)
        .Field("cardTransformGraphicRef", &CharBaseInfo::cardTransformGraphicRef)
        .Field("skillNameGraphRef", &CharBaseInfo::skillNameGraphRef);
}

AssetChain::Links CharBaseInfo::PictureLinks() const {
    AssetChain::Links links;
    AssetChain::AddIfPresent(links, headIconRef);
    AssetChain::AddIfPresent(links, headIconCardRef);
    // The test is virtual, so a subclass can leave the card picture out. Its answer must be the
    // same at load and at free, or the two would cover different pictures.
    if (cardGraphicNeedLoaded()) AssetChain::AddIfPresent(links, cardGraphicRef);
    AssetChain::AddIfPresent(links, skillNameGraphRef);
    return links;
}
