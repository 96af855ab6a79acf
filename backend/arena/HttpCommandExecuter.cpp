/*
 * Sends a command through NetRequestManager and turns its reply into a handler call or a popup.
 * ExcuteCmd numbers and serializes the command, and the callback it hands to the manager leads to
 * OnReply, which reads the reply and passes failures to handleErrorCode. The request's resultCode
 * is the state shared with the manager: NET_COMPLETED lets the queue drop the request,
 * NET_RECONNECT sends it again, and NET_WAIT_CALLBACK keeps it at the head. A path that leaves the
 * request waiting therefore needs a popup button that writes another state later.
 */
#include "backend/arena/HttpCommandExecuter.h"

#include <charconv>
#include <exception>
#include <typeinfo>

#include "arena/ui/UILoadingScene.h"
#include "backend/arena/CmdHelper.h"
#include "backend/arena/SignedCommandReply.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

namespace Zestrun {

using State = NetRequestManager::NetLoadResult;

engine::Static<int32_t> HttpCommandExecuter::TransactionId;

namespace {

std::string PopupText(int index) {
    return TextResLang::get(TextResGroupEnum::Popup, index).value_or(std::string());
}

// The integer of a number value or of a text holding one; FormatException otherwise.
int IntegerOf(const JSONObjectPtr& value, const char* what) {
    if (value && value->type == JSONObject::Type::NUMBER && value->isIntegerFormat()) return value->ni();
    if (value && value->type == JSONObject::Type::STRING) {
        const std::string text = value->str().value_or(std::string());
        int result = 0;
        // from_chars takes no leading space or plus sign and reports an error on overflow. It also
        // stops at the first character that does not fit, so the end is compared: "1101" gives
        // 1101, while "12x" stops at the x and throws.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return result;
    }
    throw FormatException(std::string(what) + " is not an integer");
}

}  // namespace

void HttpCommandExecuter::ExcuteCmd(std::shared_ptr<IHttpCommandBase> command, OkHandler okHandler,
                                    FailHandler failHandler) {
    if (!command) return;
    // Has to come before Serialize, which raises the number once more and writes it into the
    // query. Background commands take nothing from the shared counter.
    if (!command->IsBGRequest()) {
        ++*TransactionId;
        command->TransactionId(*TransactionId);
    }
    if (!failHandler) failHandler = [](int) {};
    std::string url = GameConfig::HttpServerUrl + command->Serialize();
    NetRequestManager* manager = NetRequestManager::I();
    if (manager == nullptr) {
        engine::Log::Error("ExcuteCmd: the request manager is gone; " + command->MethodName() + " is not sent");
        return;
    }
    // The callback shares ownership of the command and copies both handlers, since the reply
    // arrives long after this call has returned.
    manager->SendNetworkRequest(std::move(url), command->IsPostRequest(), command->IsBGRequest(),
                                [command, okHandler, failHandler](const NetRequestManager::RequestPtr& request) {
                                    OnReply(command, request, okHandler, failHandler);
                                });
}

void HttpCommandExecuter::OnReply(const std::shared_ptr<IHttpCommandBase>& command,
                                  const NetRequestManager::RequestPtr& request, const OkHandler& okHandler,
                                  const FailHandler& failHandler) {
    try {
        // Replaces the NET_COMPLETED written by the manager just before the callback; otherwise
        // the next frame would drop the request while a popup still waits for its button.
        request->resultCode = State::NET_WAIT_CALLBACK;
        const JSONObjectPtr reply = request->resultObj;
        if (!reply) throw InvalidOperationException("the request of " + command->MethodName() + " ended without a reply");
        const JSONObjectPtr status = reply->GetField("Status");
        const bool ok = status && status->type == JSONObject::Type::STRING && status->str() == std::string("Ok");
        if (ok) {
            // An "Ok" reply refused by the reader skips the synchronisation data and falls through
            // to the error reaction. Without an "ErrorCode" that means code 0 and popup text 23.
            if (command->HandleCommandResult(reply)) {
                if (JSONObjectPtr sync = command->SyncInfoData()) CmdHelper::ReadJsonUpdatePlayerInfo(sync);
                request->resultCode = State::NET_COMPLETED;
                if (okHandler) okHandler();
                return;
            }
        } else if (command->HandleCommandFailResult(reply)) {
            // A failed command can carry player changes too, so they are applied before the error
            // reaction.
            if (JSONObjectPtr sync = command->SyncInfoData()) CmdHelper::ReadJsonUpdatePlayerInfo(sync);
        }
        handleErrorCode(request, ErrorCodeOf(reply), reply->GetField("ErrorParam"), failHandler);
    } catch (const std::exception& e) {
        // Exceptions thrown by a handler called from here land here as well; completing the
        // request keeps the queue moving.
        request->resultCode = State::NET_COMPLETED;
        engine::Log::Error(std::string("ExcuteCmd Exception: ") + e.what() + "\n" + typeid(e).name());
    }
}

int HttpCommandExecuter::ErrorCodeOf(const JSONObjectPtr& reply) {
    if (!reply || !reply->HasField("ErrorCode")) return 0;
    return IntegerOf(reply->GetField("ErrorCode"), "ErrorCode");
}

bool HttpCommandExecuter::handleErrorCode(const NetRequestManager::RequestPtr& request, int errorCode,
                                          const JSONObjectPtr& errorParam, const FailHandler& failHandler) {
    // These lambdas hold the request by shared pointer because popup buttons run them after
    // OnReply has returned.
    const auto complete = [request] { request->resultCode = State::NET_COMPLETED; };
    const auto toTitle = [request] {
        request->resultCode = State::NET_COMPLETED;
        UILoadingScene::LoadGameStart();
    };
    const auto reconnect = [request] { request->resultCode = State::NET_RECONNECT; };
    // 1101 and 1102 also lie above 500 but are shown as popups, so they are kept out of this
    // silent branch.
    if (errorCode >= 500 && errorCode != 1101 && errorCode != 1102) {
        complete();
        if (failHandler) failHandler(errorCode);
        return false;
    }
    PopupPanel* hub = PopupPanel::Instance();
    if (hub == nullptr) {
        complete();
        engine::Log::Error("ExcuteCmd: no popup hub for error code " + std::to_string(errorCode));
        return true;
    }
    // Code 1101 brings its text in "PopupTips"; code 1102 brings the index of a Popup text in
    // "PopupIndex".
    if (errorCode == 1101 || errorCode == 1102) {
        std::string text;
        if (errorCode == 1101) {
            const JSONObjectPtr tips = errorParam ? errorParam->GetField("PopupTips") : nullptr;
            if (tips && tips->type == JSONObject::Type::STRING) text = tips->str().value_or(std::string());
        } else {
            const JSONObjectPtr index = errorParam ? errorParam->GetField("PopupIndex") : nullptr;
            // Caught here so that a missing or malformed index still shows the popup; OnReply's
            // catch would end the request without one.
            try {
                text = PopupText(IntegerOf(index, "PopupIndex"));
            } catch (const FormatException&) {
                text.clear();  // no text named: the popup shows none
            }
        }
        hub->Confirm(text);
        // This popup has no button callback that touches the request, so the queue goes on without
        // waiting for the player.
        complete();
        return true;
    }
    // Codes 1, 2 and 3 select texts 20, 21 and 22. The tests below run in rising order, so 0,
    // negative codes and 4 to 99 reach text 23.
    if (errorCode >= 1 && errorCode <= 3) {
        hub->Confirm(PopupText(19 + errorCode), toTitle);
    } else if (errorCode < 100) {
        hub->ConfirmOnlyOKBtn(PopupText(23), toTitle);
    } else if (errorCode < 200) {
        hub->ConfirmOnlyOKBtn(PopupText(14), toTitle);
    } else if (errorCode < 300) {
        hub->ConfirmOkCancel(PopupText(14), reconnect, toTitle);
    } else {
        hub->ConfirmOkCancel(PopupText(14), reconnect, [request, errorCode, failHandler] {
            request->resultCode = State::NET_COMPLETED;
            if (failHandler) failHandler(errorCode);
        });
    }
    return true;
}

// Agent work goes straight to a routine of the manager and does not wait in the command queue.
void HttpCommandExecuter::AgentDoWork(std::shared_ptr<AgentBase> agent, std::any param, AgentBase::Callback callback) {
    NetRequestManager* manager = NetRequestManager::I();
    if (manager == nullptr) {
        engine::Log::Error("AgentDoWork: the request manager is gone");
        if (callback) callback(false);
        return;
    }
    manager->ExcuteNetworkRequestWorker(std::move(agent), std::move(param), std::move(callback));
}

void HttpCommandExecuter::Relogin() { UILoadingScene::LoadGameStart(); }

bool HttpCommandExecuter::ValidateData(std::string_view data, std::string& jsonText) {
    return SignedCommandReply::Check(data, jsonText);
}

}  // namespace Zestrun
