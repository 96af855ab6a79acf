/*
 * Turns the game's typed log events into the plain integers and texts that PavikTrakPlugin takes.
 * Each flow method tests the switch first, then converts and forwards in one call, keeping no
 * state of its own. The second half registers the enumerations and gives their values names for
 * the reflection system.
 */
#include "profile/services/TrakPluginHelper.h"

#include "foundation/config/GameConfig.h"
#include "profile/services/PavikTrakPlugin.h"

BD_REGISTER_TYPE(TrakPluginHelper::ActionType)
BD_REGISTER_TYPE(TrakPluginHelper::MoneyType)
BD_REGISTER_TYPE(TrakPluginHelper::Reason)
BD_REGISTER_TYPE(TrakPluginHelper::BattleType)
BD_REGISTER_TYPE(TrakPluginHelper::GoodsType)

namespace {
// Sends the enumerator's declared number, so Reason::DrawEgg10 goes out as 2. Renumbering an
// enumeration in the header therefore changes what is logged.
template <class E>
int32_t Int(E value) { return static_cast<int32_t>(value); }
}  // namespace

void TrakPluginHelper::moneyflow(ActionType actionType, int32_t count, MoneyType moneyType, Reason reason,
                                 int32_t level, const engine::Text& extra) {
    if (!GameConfig::EnablePavik) return;
    // extra can be null, which differs from empty in engine::Text; value_or makes both arrive as
    // the empty text.
    PavikTrakPlugin::moneyflow(Int(actionType), count, Int(moneyType), Int(reason), level, extra.value_or(""));
}

void TrakPluginHelper::itemflow(ActionType actionType, int32_t count, std::string_view goodsType, int32_t goodsId,
                                Reason reason) {
    if (!GameConfig::EnablePavik) return;
    // The resource word passes through two steps: "item" becomes GoodsType::Item and then 3. A
    // word that is not known is still logged, with goods type 0.
    PavikTrakPlugin::itemflow(Int(actionType), count, Int(ConvertToGoodsType(goodsType)), goodsId, Int(reason));
}

void TrakPluginHelper::roundflow(BattleType battleType, int32_t roundScore, int32_t roundTime, bool result) {
    if (!GameConfig::EnablePavik) return;
    PavikTrakPlugin::roundflow(Int(battleType), roundScore, roundTime, result ? 1 : 0);
}

void TrakPluginHelper::playerExpFlow(int32_t expChange, int32_t beforeLevel, int32_t afterLevel, Reason reason) {
    if (!GameConfig::EnablePavik) return;
    // The last argument is the sub-reason, fixed at 0 because this front has no parameter for it.
    PavikTrakPlugin::playerExpFlow(expChange, beforeLevel, afterLevel, Int(reason), 0);
}

void TrakPluginHelper::customEventFlow(const std::string& eventId, const std::string& eventParam,
                                       const std::string& eventParamValue, const engine::Text& extra) {
    if (!GameConfig::EnablePavik) return;
    PavikTrakPlugin::customEventFlow(eventId, eventParam, eventParamValue, extra.value_or(""));
}

// Exact, case-sensitive matching: "vip1" gives Vip1, while "Vip1" or an empty text falls through
// to None. A new goods type needs a line here as well as its enumerator and its entry in Reflect
// below.
TrakPluginHelper::GoodsType TrakPluginHelper::ConvertToGoodsType(std::string_view type) {
    if (type == "cash") return GoodsType::Cash;
    if (type == "goldcoin") return GoodsType::Goldcoin;
    if (type == "item") return GoodsType::Item;
    if (type == "char") return GoodsType::Char;
    if (type == "helper") return GoodsType::Helper;
    if (type == "vip1") return GoodsType::Vip1;
    return GoodsType::None;
}

// Each Reflect overload lists the names of one enumeration by hand. An enumerator added in the
// header has to be added here too, or reflection has no name for it.
void Reflect(engine::EnumBuilder<TrakPluginHelper::ActionType>& e) {
    using A = TrakPluginHelper::ActionType;
    e.Value("Add", A::Add).Value("Reduce", A::Reduce);
}
void Reflect(engine::EnumBuilder<TrakPluginHelper::MoneyType>& e) {
    using M = TrakPluginHelper::MoneyType;
    e.Value("None", M::None).Value("Goldcoin", M::Goldcoin).Value("Cash", M::Cash);
}
void Reflect(engine::EnumBuilder<TrakPluginHelper::Reason>& e) {
    using R = TrakPluginHelper::Reason;
    e.Value("None", R::None).Value("DrawEgg1", R::DrawEgg1).Value("DrawEgg10", R::DrawEgg10);
}
void Reflect(engine::EnumBuilder<TrakPluginHelper::BattleType>& e) {
    using B = TrakPluginHelper::BattleType;
    e.Value("None", B::None)
        .Value("BossChallenge", B::BossChallenge)
        .Value("TimedBossChallenge", B::TimedBossChallenge)
        .Value("DefenseChallenge", B::DefenseChallenge)
        .Value("StarChallenge", B::StarChallenge);
}
void Reflect(engine::EnumBuilder<TrakPluginHelper::GoodsType>& e) {
    using G = TrakPluginHelper::GoodsType;
    e.Value("None", G::None)
        .Value("Cash", G::Cash)
        .Value("Goldcoin", G::Goldcoin)
        .Value("Item", G::Item)
        .Value("Char", G::Char)
        .Value("Helper", G::Helper)
        .Value("Vip1", G::Vip1);
}
