#pragma once
// OfflineManager — the one component through which the client applies
// grants and advances achievements. Each request answers through an
// optional callback and returns whether it took effect; nothing goes to
// the backend.
//
// One instance for the run: the first to be created registers, is renamed
// "OfflineManager" and survives scene loads; a later copy destroys its own
// object. It keeps no profile of its own: every operation works on
// Inventory::mainInstance as it is at the call, so a manager created before
// the profile still serves it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/reflect/Text.h"
#include "foundation/util/PeristentSingleton.h"
#include "profile/rewards/AchievementTypeEnum.h"

class AchievementAgent;
class AchievementQuestData;
class DayGiftLoginAgent;
class DayGiftVipAgent;
class KeycodeProductData;
class ResourceData;
class ItemmallAgent;
class VipAgent;
struct BuyItemmallResultInfo;
enum class ItemmallStatus : int32_t;
enum class DayGiftLoginStatus : int32_t;
enum class DayGiftVipStatus : int32_t;
enum class KeycodeStatus : int32_t;
class Inventory;

class OfflineManager : public PeristentSingleton<OfflineManager> {
    BD_REFLECT_OBJECT(OfflineManager)
public:
    // The definitions an update completed; none when the update failed.
    using CompletedList = std::optional<std::vector<std::shared_ptr<const AchievementQuestData>>>;
    using AchievementUpdateCallback = std::function<void(bool success, const CompletedList& completed)>;

    // The registered manager; made on a new object "OfflineManager" when there is none.
    static OfflineManager* Instance() { return I(); }

    // The profile the operations work on: Inventory::mainInstance now.
    static Inventory* inv();

    // Advances every achievement of the kind that can still advance. False
    // (callback false, none) when the kind has no definition; else true with
    // the definitions this report completed, each reported to analytics.
    // Marks the profile dirty when any counter moved.
    bool UpdateAchievement(AchievementTypeEnum type, int32_t key1, int32_t key2, int32_t value,
                           const AchievementUpdateCallback& callback = {});
    bool UpdateAchievement(AchievementTypeEnum type, int32_t key1, int32_t value,
                           const AchievementUpdateCallback& callback = {});
    bool UpdateAchievement(AchievementTypeEnum type, int32_t value, const AchievementUpdateCallback& callback = {});

    // ---- grants (OfflineManagerGrants.cpp) ----
    // Grants one record by its type word (at least 1 of anything but
    // "none"), reports what it granted to analytics and marks the profile
    // dirty. Equipment named by an "item" record comes as that many new
    // records at the record's quality; a "helper" record adds one guest
    // with that many uses.
    void AddResourceData(const ResourceData* data, const engine::Text& reason, bool triggerEvent);
    // Each record of the list in order, with the character-added event; none for a null list.
    template <class T>
    void AddResourceData(const std::vector<std::shared_ptr<T>>* list, const engine::Text& reason) {
        if (!list) return;
        for (const auto& data : *list) AddResourceData(data.get(), reason, true);
    }
    // 30 days of the month or member card from the server's date (the local
    // date, with an error logged, before the server data arrived).
    void BuyMonthCardOk();
    void BuyMemberCardOk();

    // What an item-mall product identifier delivers besides the entry itself.
    struct ProductDelivery {
        enum class Kind { Other, Vip, MonthCard, MemberCard };
        Kind kind = Kind::Other;
        int32_t vipLevel = 0;  // 1..GameConfig::MAX_VIP_LEVEL for a VIP product that reads as one; 0 otherwise
    };
    // Reads an identifier from outside (SDK callbacks, scanned codes): any
    // text, never throws. A "vip" identifier whose level is not a plain
    // decimal number within 1..MAX_VIP_LEVEL is a Vip delivery with level 0.
    static ProductDelivery ParseProductIdentifier(const engine::Text& productIdentifier);

    // ---- item-mall purchases and deliveries (OfflineManagerItemmall.cpp) ----
    using ItemmallCallback = std::function<void(ItemmallStatus status, const BuyItemmallResultInfo* result)>;
    // The order a "composition" product carries: the character it merges.
    struct CompositionOrder {
        int32_t charInfoId = 0;  // the composition character's definition id
    };
    bool BuyItemmall(int32_t itemmallId, const ItemmallCallback& callback = {});
    bool BuyItemmall(ItemmallAgent& agent, const ItemmallCallback& callback = {});
    // Records and grants a purchase; a product the catalogue lacks answers
    // NoItemmallFound (no result) and changes nothing.
    void GainItemmallGift(ItemmallAgent& agent, const ItemmallCallback& callback = {});
    // Delivers a store product by its identifier, then its entry's grants.
    bool PayItemmallResultOK(ItemmallAgent& agent, const ItemmallCallback& callback = {},
                             const CompositionOrder* order = nullptr);
    // Grants the agent's VIP level when the agent names a known product.
    bool BuyVipOk(VipAgent& agent);

    // ---- daily and VIP gifts, achievement rewards, gift codes (OfflineManagerGifts.cpp) ----
    // The gift answers are none unless the status is Ok.
    using DayGiftLoginCallback = std::function<void(DayGiftLoginStatus status, const ResourceData* gift)>;
    using DayGiftVipCallback = std::function<void(DayGiftVipStatus status, const ResourceData* gift)>;
    using AchievementRewardCallback = std::function<void(bool success, const ResourceData* definition)>;
    using KeycodeCallback =
        std::function<void(KeycodeStatus status, const std::vector<std::shared_ptr<KeycodeProductData>>* products)>;

    // Takes a track's gift of the day when its agent answers Ok: records the
    // pick, grants the gift, answers Ok with it and reports it. Any other
    // status goes to the callback and changes nothing.
    bool PickDayGiftLogin(int32_t day, const DayGiftLoginCallback& callback = {});
    bool PickDayGiftLogin(DayGiftLoginAgent& agent, const DayGiftLoginCallback& callback = {});
    bool PickDayGiftVip1(int32_t day, const DayGiftVipCallback& callback = {});
    bool PickDayGiftVip2(int32_t day, const DayGiftVipCallback& callback = {});
    bool PickDayGiftVip3(int32_t day, const DayGiftVipCallback& callback = {});
    bool PickDayGiftVip4(int32_t day, const DayGiftVipCallback& callback = {});
    // The agent forms: the agent's own track decides which gift is taken;
    // the track number only names the reason text and the analytics event.
    bool PickDayGiftVip1(DayGiftVipAgent& agent, const DayGiftVipCallback& callback = {});
    bool PickDayGiftVip2(DayGiftVipAgent& agent, const DayGiftVipCallback& callback = {});
    bool PickDayGiftVip3(DayGiftVipAgent& agent, const DayGiftVipCallback& callback = {});
    bool PickDayGiftVip4(DayGiftVipAgent& agent, const DayGiftVipCallback& callback = {});

    // Takes a completed achievement's reward once: marks it taken, grants
    // its definition record and, for a daily mission (group above 0, not
    // 10), counts one completed daily mission.
    bool GetAchievementReward(int32_t achievementId, const AchievementRewardCallback& callback = {});
    bool GetAchievementReward(AchievementAgent& agent, const AchievementRewardCallback& callback = {});

    // Redeems a code of the local gift-code table (any text; see KeycodeAgent).
    bool UseKeycode(const engine::Text& keycode, const KeycodeCallback& callback = {});

protected:
    bool RegisterSingleton() override;

private:
    bool PickDayGiftVip(int32_t track, DayGiftVipAgent& agent, const DayGiftVipCallback& callback);
};
