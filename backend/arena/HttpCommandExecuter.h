#pragma once
// Zestrun::HttpCommandExecuter — sends the arena's commands and reads their
// replies.
//
// Rules it keeps:
// - Each foreground command takes the next number of the run's counter, and
//   Serialize raises it once more: the first command of a run sends t=2,
//   the next t=3. The URL is built once; a resend repeats it unchanged.
// - A reply reaches the handler only after the request manager checked and
//   parsed it. "Status" exactly "Ok" and a method reader that accepts it:
//   the synchronisation data is read, then the ok handler runs. Otherwise
//   the error reaction (handleErrorCode) runs with "ErrorCode" (0 when
//   missing) and "ErrorParam".
// - Any exception while reading a reply (a value of the wrong kind, an
//   "ErrorCode" that is no integer, a background request without a reply)
//   completes the request with the error line "ExcuteCmd Exception: ..."
//   and calls neither handler.
// - The error reaction raises popups on the arena hub with texts of the
//   group Popup; while one waits for its button the request stays at the
//   head of the queue, so later commands wait. A fail handler runs only for
//   codes 300 to 499 after Cancel and for codes from 500 up other than
//   1101 and 1102. Without a hub the request is completed with an error
//   line and no handler runs.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/arena/AgentBase.h"
#include "backend/arena/IHttpCommandBase.h"
#include "backend/arena/NetRequestManager.h"
#include "engine/core/app/Static.h"

namespace Zestrun {

class HttpCommandExecuter {
public:
    using OkHandler = std::function<void()>;
    using FailHandler = std::function<void(int)>;

    HttpCommandExecuter() = delete;

    static engine::Static<int32_t> TransactionId;  // the run's counter of foreground commands

    static void ExcuteCmd(std::shared_ptr<IHttpCommandBase> command, OkHandler okHandler, FailHandler failHandler = {});
    static void AgentDoWork(std::shared_ptr<AgentBase> agent, std::any param, AgentBase::Callback callback);
    static void Relogin();
    // The error reaction; true when a popup handles the code.
    static bool handleErrorCode(const NetRequestManager::RequestPtr& request, int errorCode,
                                const JSONObjectPtr& errorParam, const FailHandler& failHandler);
    static bool ValidateData(std::string_view data, std::string& jsonText);
    // The integer of a reply's "ErrorCode" (a number or a text of one); 0
    // when missing; anything else throws FormatException.
    static int ErrorCodeOf(const JSONObjectPtr& reply);

private:
    static void OnReply(const std::shared_ptr<IHttpCommandBase>& command, const NetRequestManager::RequestPtr& request,
                        const OkHandler& okHandler, const FailHandler& failHandler);
};

}  // namespace Zestrun
