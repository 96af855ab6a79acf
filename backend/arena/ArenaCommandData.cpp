/*
 * Fills the arena's command records and names their fields for reflection. The names given to
 * Field are the keys of the JSON text, so renaming one changes what is exchanged with the server.
 * Data records of logged-in commands start from LogonCommandData, which captures the player and
 * token; the realtime results go the other way and read themselves from a reply object.
 */
#include "backend/arena/ArenaCommandData.h"

#include "arena/data/RecordJson.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/HttpCommandBase.h"
#include "foundation/util/Util.h"

BD_REGISTER_TYPE(Zestrun::LogonCommandData)
BD_REGISTER_TYPE(Zestrun::AddGoldcoinData)
BD_REGISTER_TYPE(Zestrun::ChangeCharData)
BD_REGISTER_TYPE(Zestrun::ChangeNameData)
BD_REGISTER_TYPE(Zestrun::ExchangeCashData)
BD_REGISTER_TYPE(Zestrun::UseKeycodeData)
BD_REGISTER_TYPE(Zestrun::LoginKeyData)
BD_REGISTER_TYPE(Zestrun::LoginKeyResult)
BD_REGISTER_TYPE(Zestrun::GuestEnrollData)
BD_REGISTER_TYPE(Zestrun::GuestEnrollResult)
BD_REGISTER_TYPE(Zestrun::GuestLoginData)
BD_REGISTER_TYPE(Zestrun::TokenLoginData)
BD_REGISTER_TYPE(Zestrun::RewardCommandResult)

namespace Zestrun {

// Both values are taken once, at construction, so a record made before login or kept across a
// token change holds the old ones. Without an InventoryNet instance the id is 0.
LogonCommandData::LogonCommandData()
    : PlayerId(InventoryNet::I() ? InventoryNet::I()->playerInfo->Id : 0), Token(*RuntimeDataManager::Token) {}

void LogonCommandData::Reflect(engine::TypeBuilder<LogonCommandData>& type) {
    type.Field("PlayerId", &LogonCommandData::PlayerId).Field("Token", &LogonCommandData::Token);
}
// Base brings in PlayerId and Token ahead of the record's own field; without it the command would
// go out with no player or token.
void AddGoldcoinData::Reflect(engine::TypeBuilder<AddGoldcoinData>& type) {
    type.Base<LogonCommandData>().Field("Goldcoin", &AddGoldcoinData::Goldcoin);
}
void ChangeCharData::Reflect(engine::TypeBuilder<ChangeCharData>& type) {
    type.Base<LogonCommandData>().Field("CharInfoId", &ChangeCharData::CharInfoId);
}
void ChangeNameData::Reflect(engine::TypeBuilder<ChangeNameData>& type) {
    type.Base<LogonCommandData>().Field("Nickname", &ChangeNameData::Nickname);
}
// With player 7, 100 coins and 5 cash the text holds PlayerId 7, the Token, Goldcoin 100 and Cash
// 5, in that order.
void ExchangeCashData::Reflect(engine::TypeBuilder<ExchangeCashData>& type) {
    type.Base<LogonCommandData>().Field("Goldcoin", &ExchangeCashData::Goldcoin).Field("Cash", &ExchangeCashData::Cash);
}
void UseKeycodeData::Reflect(engine::TypeBuilder<UseKeycodeData>& type) {
    type.Base<LogonCommandData>().Field("Keycode", &UseKeycodeData::Keycode);
}
void LoginKeyData::Reflect(engine::TypeBuilder<LoginKeyData>& type) {
    type.Field("LoginIdentifier", &LoginKeyData::LoginIdentifier)
        .Field("ServerVersionCode", &LoginKeyData::ServerVersionCode);
}
void LoginKeyResult::Reflect(engine::TypeBuilder<LoginKeyResult>& type) {
    type.Field("LoginKey", &LoginKeyResult::LoginKey);
}
void GuestEnrollData::Reflect(engine::TypeBuilder<GuestEnrollData>& type) {
    type.Field("ActiveCode", &GuestEnrollData::ActiveCode);
}
void GuestEnrollResult::Reflect(engine::TypeBuilder<GuestEnrollResult>& type) {
    type.Field("Type", &GuestEnrollResult::Type)
        .Field("LoginIdentifier", &GuestEnrollResult::LoginIdentifier)
        .Field("LoginCredential", &GuestEnrollResult::LoginCredential);
}
// This record does not derive from LogonCommandData, so nothing is filled in for it: numbers stay
// 0 and texts empty until the caller sets them.
void GuestLoginData::Reflect(engine::TypeBuilder<GuestLoginData>& type) {
    type.Field("LoginIdentifier", &GuestLoginData::LoginIdentifier)
        .Field("LoginCredential", &GuestLoginData::LoginCredential)
        .Field("ServerId", &GuestLoginData::ServerId)
        .Field("AutoCreatePlayer", &GuestLoginData::AutoCreatePlayer)
        .Field("ServerVersionCode", &GuestLoginData::ServerVersionCode)
        .Field("Nickname", &GuestLoginData::Nickname);
}
// Names its own PlayerId and Token instead of using the base, so the caller has to supply both;
// PlayerId is 32 bits wide here, not 64 as in LogonCommandData.
void TokenLoginData::Reflect(engine::TypeBuilder<TokenLoginData>& type) {
    type.Field("PlayerId", &TokenLoginData::PlayerId)
        .Field("Token", &TokenLoginData::Token)
        .Field("ServerVersionCode", &TokenLoginData::ServerVersionCode)
        .Field("ServerId", &TokenLoginData::ServerId);
}
void RewardCommandResult::Reflect(engine::TypeBuilder<RewardCommandResult>& type) {
    type.Field("Resources", &RewardCommandResult::Resources);
}

// Replaces the earlier rewards in either case: an absent result empties the list, so rows of a
// previous reply cannot be taken for new ones.
void KeycodeResultData::ReadJson(const JSONObjectPtr& result) {
    Resources = result ? Util::ReadPackedJsonObjectArray<ResourceData>(result->GetField("Resources"))
                       : std::vector<ResourceData>();
}

// The address is passed untyped, so a subclass must have RecordType and RecordAddress describe the
// same object. With the default null type the call does nothing.
void JsonResultData::ReadJson(const JSONObjectPtr& result) {
    if (const engine::Type* type = RecordType()) RecordJson::Overwrite(*type, RecordAddress(), result);
}

}  // namespace Zestrun
