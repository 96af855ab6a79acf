#pragma once
// Inventory — the player profile: one component on an authored object of
// the first scene holding the whole single-player state of the run.
//
// There is exactly one: the first profile to be created becomes
// Inventory::mainInstance (set in OnCreated, never cleared during the run),
// and a second profile destroys its own object at once. mainInstance is an
// engine::Static, so each Application starts without one.
//
// This holds the part the records and definitions read: the links to the
// authored definition tables, the player level and faction, and the unlocked
// character effects. The save file, the loading routine and the operations
// are added beside them.

#include <cstdint>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "profile/QuantityResourceEnum.h"

class CharInfoRes;
class SupporterInfoRes;
class ChapterInfoRes;
class StageInfoRes;
class InvItemInfoRes;
class CharCompositionInfoRes;
class SlotItemCompoundInfoRes;
class ItemCompoundInfoRes;

class Inventory : public engine::Component {
    BD_REFLECT_OBJECT(Inventory)
public:
    using QuantityResourceEnum = ::QuantityResourceEnum;

    static engine::Static<engine::Ref<Inventory>> s_MainInstance;  // the one profile, or none yet
    static Inventory* mainInstance() { return s_MainInstance->Get(); }

    engine::Ref<CharInfoRes> charInfoRes;                          // character definitions
    engine::Ref<SupporterInfoRes> supporterInfoRes;                // supporter definitions
    engine::Ref<InvItemInfoRes> invItemInfoRes;                    // item definitions
    engine::Ref<ChapterInfoRes> chapterInfoRes;                    // chapter definitions
    engine::Ref<StageInfoRes> stageInfoRes;                        // stage definitions
    engine::Ref<SlotItemCompoundInfoRes> slotItemCompoundInfoRes;  // slot-gem upgrades
    engine::Ref<ItemCompoundInfoRes> itemCompoundInfoRes;          // item, character and supporter compounds
    engine::Ref<CharCompositionInfoRes> charCompositionInfoRes;    // merge recipes

    int32_t kingdomNameId = 0;              // the player's faction id
    int32_t kingLevel = 0;                  // the player level
    std::vector<int32_t> unlockEffectArray; // characters whose special effect is unlocked

    bool isUnlockedEffect(int32_t charInfoId) const;
    // Appends the id when it is not in the list yet (no dirty mark, no event).
    void addUnlockedEffect(int32_t charInfoId);

    void OnCreated() override;
};
