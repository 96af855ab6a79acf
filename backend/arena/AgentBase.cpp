/*
 * Lets a routine wait for a callback-driven command without learning whether it succeeded.
 */
#include "backend/arena/AgentBase.h"

#include "backend/arena/HttpCommandExecuter.h"

namespace Zestrun {

engine::Routine AgentBase::WaitCommand(std::shared_ptr<IHttpCommandBase> command) {
    // Shared with both handlers, so it outlives the routine if need be.
    auto finished = std::make_shared<bool>(false);
    HttpCommandExecuter::ExcuteCmd(
        std::move(command), [finished] { *finished = true; }, [finished](int) { *finished = true; });
    while (!*finished) co_yield nullptr;
}

}  // namespace Zestrun
