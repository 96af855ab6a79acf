#pragma once
// The data and result records of the arena commands (ArenaCommands.h). The
// JSON text of a data record is one object of its public fields by name,
// the base record's first: a keycode command sends
// {"PlayerId":<number>,"Token":"<text>","Keycode":"<text>"}.
//
// LogonCommandData, the base of the logged-in commands' data, takes the
// arena player's Id (InventoryNet) and the arena token (RuntimeDataManager)
// when it is made.

#include <cstdint>
#include <string>
#include <vector>

#include "backend/arena/IHttpCommandBase.h"
#include "backend/arenarecords/ResourceData.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class LogonCommandData : public ICommandData {
    BD_REFLECT_RECORD(LogonCommandData)

    LogonCommandData();

    int64_t PlayerId = 0;  // the arena player's id
    std::string Token;     // the session token (a secret)
};

class AddGoldcoinData : public LogonCommandData {
    BD_REFLECT_RECORD(AddGoldcoinData)
    int32_t Goldcoin = 0;  // coins to add
};

class ChangeCharData : public LogonCommandData {
    BD_REFLECT_RECORD(ChangeCharData)
    int32_t CharInfoId = 0;  // the character chosen
};

class ChangeNameData : public LogonCommandData {
    BD_REFLECT_RECORD(ChangeNameData)
    std::string Nickname;  // the new name
};

class ExchangeCashData : public LogonCommandData {
    BD_REFLECT_RECORD(ExchangeCashData)
    int32_t Goldcoin = 0;  // coins spent
    int32_t Cash = 0;      // cash bought
};

class UseKeycodeData : public LogonCommandData {
    BD_REFLECT_RECORD(UseKeycodeData)
    std::string Keycode;  // the code typed by the player
};

class LoginKeyData : public ICommandData {
    BD_REFLECT_RECORD(LoginKeyData)
    std::string LoginIdentifier;    // the account
    int32_t ServerVersionCode = 0;  // the client's protocol version
};

class LoginKeyResult : public ICommandResult {
    BD_REFLECT_RECORD(LoginKeyResult)
    std::string LoginKey;  // the key of the next login
};

class GuestEnrollData : public ICommandData {
    BD_REFLECT_RECORD(GuestEnrollData)
    std::string ActiveCode;  // the activation code
};

class GuestEnrollResult : public ICommandResult {
    BD_REFLECT_RECORD(GuestEnrollResult)
    std::string Type;             // the kind of account made
    std::string LoginIdentifier;  // its identifier
    std::string LoginCredential;  // its credential (a secret)
};

class GuestLoginData : public ICommandData {
    BD_REFLECT_RECORD(GuestLoginData)
    std::string LoginIdentifier;    // the account
    std::string LoginCredential;    // its credential (a secret)
    int32_t ServerId = 0;           // the server to play on
    int32_t AutoCreatePlayer = 0;   // 1: make the player when missing
    int32_t ServerVersionCode = 0;  // the client's protocol version
    std::string Nickname;           // the name of a new player
};

class TokenLoginData : public ICommandData {
    BD_REFLECT_RECORD(TokenLoginData)
    int32_t PlayerId = 0;           // the player
    std::string Token;              // the session token (a secret)
    int32_t ServerVersionCode = 0;  // the client's protocol version
    int32_t ServerId = 0;           // the server to play on
};

// A command result read from a realtime message (NetHelper::HandleResult).
class IJsonResultData {
public:
    virtual ~IJsonResultData() = default;
    virtual void ReadJson(const JSONObjectPtr& result) = 0;
};

// The keycode command's result over the realtime link: its reward rows.
class KeycodeResultData : public IJsonResultData {
public:
    std::vector<ResourceData> Resources;  // the rewards, in reply order
    void ReadJson(const JSONObjectPtr& result) override;
};

// A result record that reads its own public fields by name; it has none of
// its own (a subclass adds them and overrides RecordType).
class JsonResultData : public IJsonResultData {
public:
    void ReadJson(const JSONObjectPtr& result) override;

protected:
    virtual const engine::Type* RecordType() const { return nullptr; }
    virtual void* RecordAddress() { return this; }
};

}  // namespace Zestrun
