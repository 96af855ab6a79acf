// Grants of ResourceData records and the reading of item-mall product
// identifiers.
//
// An "item" record naming equipment (not a quantity class) adds nothing yet
// reports its AddItem parameter; a "helper" record passes a use count of 0
// whatever its Qty (so no guest is added, while the guest list is still
// rebuilt) and reports a count of 1.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"

namespace {

using P = FlurryEventParaEnum;
using Q = QuantityResourceEnum;

// Packs the values into one analytics text in a fixed order: id 1203, rarity 2, quality 3 and
// count 5 give "1203;2;3;5".
std::string Joined(int32_t id, int32_t rare, int32_t quality, int32_t n) {
    return std::to_string(id) + ";" + std::to_string(rare) + ";" + std::to_string(quality) + ";" + std::to_string(n);
}

// The sizes are compared first, because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower is undefined for negative char values other than EOF.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void OfflineManager::AddResourceData(const ResourceData* data, const engine::Text& reason, bool triggerEvent) {
    Inventory* profile = inv();
    if (!profile) return;
    // A null record grants and logs nothing but still marks the profile dirty, so callers may pass
    // a gift that is absent.
    if (!data) {
        profile->IsDirty(true);
        return;
    }
    int32_t n = data->Qty;
    // A "cash" record with a quantity of 0 or -5 grants 1. A "none" record keeps its number,
    // matches no branch below and so grants nothing.
    if (n < 1 && !data->IsType("none")) n = 1;
    const std::string prefix = reason.value_or(std::string()) + ";";
    FlurryPluginHelper::ParamMap params;
    const int32_t id = data->ItemOrCharInfoId;

    // Grants a plain quantity and notes it for analytics in one step, so both use the same n:
    // reason "UseKeycode" with 50 notes "UseKeycode;50".
    const auto counted = [&](Q kind, P param) {
        profile->addQuantityResource(kind, n, reason);
        params.emplace_back(param, prefix + std::to_string(n));
    };
    if (data->IsType("cash")) {
        counted(Q::CASH, P::AddCash);
    } else if (data->IsType("goldcoin")) {
        counted(Q::GOLDCOIN, P::AddGoldcoin);
    } else if (data->IsType("exp")) {
        counted(Q::EXP, P::AddExp);
    } else if (data->IsType("token")) {
        counted(Q::TOKEN, P::AddToken);
    } else if (data->IsType("item")) {
        InvItemInfo* item = profile->invItemInfoRes ? profile->invItemInfoRes->getItemInfo(id) : nullptr;
        if (item) {
            if (InvItemInfo::isQtyItem(item->itemClass)) profile->addInvItemQty(item, n);
            params.emplace_back(P::AddItem, prefix + Joined(id, data->Rare, data->Quality, n));
        }
    } else if (data->IsType("char")) {
        if (CharInfo* info = profile->charInfoRes ? profile->charInfoRes->getCharInfo(id) : nullptr) {
            // Each copy is a separate call, so a quantity of 3 adds three times, while analytics
            // gets a single entry with count 3.
            for (int32_t i = 0; i < n; ++i) profile->addCharAttrib(info, data->Rare, data->Quality, data->Level, triggerEvent);
            params.emplace_back(P::AddChar, prefix + Joined(id, data->Rare, data->Quality, n));
        }
    } else if (data->IsType("helper")) {
        if (CharInfo* info = profile->charInfoRes ? profile->charInfoRes->getCharInfo(id) : nullptr) {
            profile->addHelperAttrib(info, data->Rare, data->Quality, data->Level, 0);
            params.emplace_back(P::AddHelper, prefix + Joined(id, data->Rare, data->Quality, 1));
        }
    }
    // An unknown type word or id leaves the parameters empty, and then no event is sent.
    if (!params.empty()) FlurryPluginHelper::LogEvent(FlurryEventEnum::AddResourceData, params);
    profile->IsDirty(true);
}

OfflineManager::ProductDelivery OfflineManager::ParseProductIdentifier(const engine::Text& productIdentifier) {
    ProductDelivery out;
    if (!productIdentifier) return out;
    const std::string_view id = *productIdentifier;
    // The length test comes before the prefix is compared, and the prefix may be in any case:
    // "VIP3" leaves "3" as its digits, a bare "vip" leaves none.
    if (id.size() >= 3 && EqualsNoCase(id.substr(0, 3), "vip")) {
        out.kind = ProductDelivery::Kind::Vip;
        const std::string_view digits = id.substr(3);
        int32_t level = 0;
        // std::from_chars reports failure through ec and never throws. It stops at the first
        // character that does not fit, so "vip2x" reads 2 but ends before the x and is rejected;
        // "vip02" reads as level 2.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        // Only a whole plain decimal within the known levels is a level; a
        // sign, junk after the digits or an overflow grants none.
        const bool whole = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                           std::isdigit(static_cast<unsigned char>(digits.front()));
        if (whole && level >= 1 && level <= GameConfig::MAX_VIP_LEVEL) out.vipLevel = level;
        else engine::Log::Error("item-mall product: a VIP product without a known level; no VIP level granted");
    } else if (EqualsNoCase(id, "monthcard")) {
        // Cards must match the whole identifier, ignoring case; "monthcard2" stays Other.
        out.kind = ProductDelivery::Kind::MonthCard;
    } else if (EqualsNoCase(id, "membercard")) {
        out.kind = ProductDelivery::Kind::MemberCard;
    }
    return out;
}
