#pragma once
// The arena's command family: each names the controller and method sent
// (exact texts), its data record and its result. The game sends only
// CmdUseKeycode; the login, enrolment and player-detail commands have no
// caller.

#include <string>

#include "backend/arena/ArenaCommandData.h"
#include "backend/arena/HttpCommandBase.h"

namespace Zestrun {

#define BD_ARENA_COMMAND_NAMES(ctrl, method)                          \
    std::string CtrlName() const override { return ctrl; }           \
    std::string MethodName() const override { return method; }

class CmdAddGoldcoin : public HttpCommandBase<AddGoldcoinData, ICommandResult> {
public:
    BD_ARENA_COMMAND_NAMES("PlayerDetail", "addGoldcoin")
};
class CmdChangeChar : public HttpCommandBase<ChangeCharData, ICommandResult> {
public:
    BD_ARENA_COMMAND_NAMES("PlayerDetail", "changeChar")
};
class CmdChangeName : public HttpCommandBase<ChangeNameData, ICommandResult> {
public:
    BD_ARENA_COMMAND_NAMES("PlayerDetail", "changeName")
};
class CmdExchangeCash : public HttpCommandBase<ExchangeCashData, ICommandResult> {
public:
    BD_ARENA_COMMAND_NAMES("PlayerDetail", "exchangeCash")
};
class CmdGetLoginKey : public HttpCommandBase<LoginKeyData, LoginKeyResult> {
public:
    BD_ARENA_COMMAND_NAMES("Login", "getLoginKey")
};
class CmdGuestEnroll : public HttpCommandBase<GuestEnrollData, GuestEnrollResult> {
public:
    BD_ARENA_COMMAND_NAMES("Enroll", "guestEnroll")
};
// Login results are read as login info; there is no result record.
class CmdGuestLogin : public HttpLoginCommandBase<GuestLoginData, ICommandResult> {
public:
    BD_ARENA_COMMAND_NAMES("Login", "guestLogin")
};
class CmdIosLogin : public CmdGuestLogin {
public:
    std::string MethodName() const override { return "iosLogin"; }
};
class CmdTokenLogin : public HttpLoginCommandBase<TokenLoginData, ICommandResult> {
public:
    BD_ARENA_COMMAND_NAMES("Login", "tokenLogin")
};
class CmdUseKeycode : public HttpRewardCommandBase<UseKeycodeData> {
public:
    BD_ARENA_COMMAND_NAMES("Keycode", "useKeycode")
};

#undef BD_ARENA_COMMAND_NAMES

}  // namespace Zestrun
