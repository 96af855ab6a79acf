#include "ArenaCommandDemo.h"

#include <functional>
#include <vector>

#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/ArenaCommands.h"
#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/NetRequestManager.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "profile/services/NetAgentUtil.h"
#include "profile/services/agents/NetDataAgent.h"
#if BD_HAVE_BACKEND_PEER
#include "tests/servers/backend/BackendServer.h"
#endif

BD_REGISTER_TYPE(ArenaCommandDemo)

backendpeer::BackendServer* ArenaCommandDemo::Peer = nullptr;

void ArenaCommandDemo::Reflect(engine::TypeBuilder<ArenaCommandDemo>& type) {
    type.Base<engine::Component>().Field("m_Hub", &ArenaCommandDemo::m_Hub);
}

namespace {

using State = Zestrun::NetRequestManager::NetLoadResult;

void Say(const std::string& line) { engine::Log::Info(line); }

// What one command's handlers reported.
struct Outcome {
    // Set by both handlers, since Run waits on it whatever the result.
    bool done = false;
    int fail = 0;  // the fail handler's code; 0 when the ok handler ran
};

// The handlers hold their own share of the Outcome, so it stays alive after Run points its
// variable at a new one. The command is returned so that Run can read its transaction id and
// result.
std::shared_ptr<Zestrun::CmdUseKeycode> Send(const std::string& keycode, const std::shared_ptr<Outcome>& outcome) {
    auto command = std::make_shared<Zestrun::CmdUseKeycode>();
    command->Data()->Keycode = keycode;
    Zestrun::HttpCommandExecuter::ExcuteCmd(
        command, [outcome] { outcome->done = true; },
        [outcome](int code) {
            outcome->done = true;
            outcome->fail = code;
        });
    return command;
}

std::string Number(const std::shared_ptr<Zestrun::CmdUseKeycode>& command) {
    return "t=" + std::to_string(command->TransactionId());
}

}  // namespace

void ArenaCommandDemo::OnStarted() {
#if BD_HAVE_BACKEND_PEER
    if (Peer != nullptr) {
        StartRoutine(Run());
        return;
    }
#endif
    Say("arena: no stand-in backend (run with --backend-peer)");
}

engine::Routine ArenaCommandDemo::Run() {
#if BD_HAVE_BACKEND_PEER
    backendpeer::BackendServer& peer = *Peer;
    // 1. The friend request, signed with the build's friend salt: the fixture
    // account of the stand-in's friend world uploads its player record.
    *NetAgentUtil::HASH_SALT = GameConfig::GetBuildSetting("friend_hash_salt");
    // The salt must be stored before this call, because the address is signed as it is built.
    const std::string friendUrl = NetAgentUtil::BuildUrlWithParam(
        peer.BaseUrl() + backendpeer::BackendServer::kFriendAccount,
        {{"type", "uploadPlayerInfo"}, {"accountId", "7001"}, {"password", "pw-fixture-88"}, {"nickname", "Fixture"},
         {"level", "1"}, {"vipLevel", "0"}, {"ladderRank", "0"}, {"leaderCharInfoId", "1001"}, {"packedData", ""}},
        true);
    auto friendAgent = std::make_shared<NetDataAgent>();
    // Stays empty if the callback never reports, and the log line below counts that as failed.
    auto friendOk = std::make_shared<std::optional<bool>>();
    co_yield friendAgent->DoWork(friendUrl, [friendOk](bool ok) { *friendOk = ok; });
    Say(std::string("friend: ") + backendpeer::BackendServer::kFriendAccount + (friendOk->value_or(false) ? " ok" : " failed"));

    // The arena session of a logged-in player.
    *Zestrun::RuntimeDataManager::Token = "tkn-fixture-5521";
    // This first call makes sure the record exists before the yield. The Id is set only after that
    // frame; set earlier, it could be overwritten when the record fills itself from the
    // preferences.
    Zestrun::InventoryNet::I();
    co_yield nullptr;  // the record fills itself from the stored preferences before its first frame
    Zestrun::InventoryNet::I()->playerInfo->Id = 5521;
    Zestrun::NetRequestManager* manager = Zestrun::NetRequestManager::I();

    // 2. A keycode that succeeds.
    auto outcome = std::make_shared<Outcome>();
    auto command = Send("DEMO-1", outcome);
    while (!outcome->done) co_yield nullptr;
    // Only the chosen branch is evaluated, so Result() is not read for a command that failed.
    Say("arena: useKeycode " + Number(command) + (outcome->fail ? " fail " + std::to_string(outcome->fail)
                                                                : " ok, " + std::to_string(command->Result()->Resources.size()) + " resources"));
    const auto& player = *Zestrun::InventoryNet::I()->playerInfo;
    Say("arena: player Cash " + std::to_string(player.Cash) + " Goldcoin " + std::to_string(player.Goldcoin));
    // The reply's news: read by their agent's routine, which ends in its first step.
    for (int i = 0; i < 10 && Zestrun::RuntimeDataManager::NewsDataFormattedList->empty(); ++i) co_yield nullptr;
    // The wait above gives up after ten frames; a list still empty then logs nothing, and front()
    // is not called on it.
    if (const auto& news = *Zestrun::RuntimeDataManager::NewsDataFormattedList; !news.empty())
        Say("arena: news " + std::to_string(news.size()) + " items, first id " + std::to_string(news.front().Id));

    // 3. The first reply held past the deadline: resent once.
    peer.SetArenaFault("useKeycode", backendpeer::ArenaFault::Silence);
    // Each command needs a fresh Outcome: the old one already has done set, and its wait would end
    // at once.
    outcome = std::make_shared<Outcome>();
    command = Send("DEMO-2", outcome);
    while (manager->requests().empty() || manager->requests().front()->retryCount == 0) co_yield nullptr;
    Say("arena: useKeycode " + Number(command) + " timed out, resent");
    // The silence is lifted only after the retry count has moved, so it is in force for the whole
    // first attempt and gone for the answer that the next wait needs.
    peer.ClearFaults();
    while (!outcome->done) co_yield nullptr;
    Say("arena: useKeycode " + Number(command) + (outcome->fail ? " fail " + std::to_string(outcome->fail) : " ok"));

    // 4. A failure code the caller handles.
    peer.SetArenaDocument("useKeycode", R"({"Status":"Fail","ErrorCode":"509"})");
    outcome = std::make_shared<Outcome>();
    command = Send("DEMO-3", outcome);
    while (!outcome->done) co_yield nullptr;
    Say("arena: useKeycode " + Number(command) + (outcome->fail ? " fail " + std::to_string(outcome->fail) : " ok"));
    peer.SetArenaDocument("useKeycode", "");

    // 5. A reply that fails its check: the network popup, then OK.
    peer.SetArenaFault("useKeycode", backendpeer::ArenaFault::WrongDigest);
    outcome = std::make_shared<Outcome>();
    command = Send("DEMO-4", outcome);
    Zestrun::PopupPanel* hub = m_Hub.Get();
    // The cast is unchecked: the arena hub's confirmation panel has to be a Zestrun::ConfirmPanel,
    // or the member accesses below are invalid.
    auto* confirm = hub ? static_cast<Zestrun::ConfirmPanel*>(hub->GetConfirmPanel()) : nullptr;
    if (confirm == nullptr) {
        engine::Log::Error("arena: the scene has no arena confirmation popup");
        co_return;
    }
    while (!confirm->IsDisplay()) co_yield nullptr;
    // A missing text becomes an empty string, and the emptiness test below keeps a blank popup
    // from passing as a match.
    const std::string expected = Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::Popup, 8).value_or(std::string());
    Say(std::string("arena: reply refused, popup ") + (!expected.empty() && confirm->m_DescText->text() == expected ? "Popup 8" : "of another text"));
    // The fault has to be gone before OK is pressed, because the press sends the command again and
    // a second wrong digest would be refused like the first.
    peer.ClearFaults();
    while (!confirm->m_GreenBtn->IsInteractable()) co_yield nullptr;
    // The popup can be on display before its button accepts input, hence the wait above; Press
    // still reports whether it was taken.
    if (!confirm->m_GreenBtn->Press()) {
        engine::Log::Error("arena: the popup's OK could not be pressed");
        co_return;
    }
    while (!outcome->done) co_yield nullptr;
    Say("arena: resent after OK, useKeycode " + Number(command) + (outcome->fail ? " fail " + std::to_string(outcome->fail) : " ok"));
#else
    // Without the backend the body still needs a coroutine keyword, or it would be a plain
    // function that returns no Routine.
    co_return;
#endif
}
