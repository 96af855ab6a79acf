#pragma once
// Zestrun::AgentBase — the base of the arena's download agents. DoWork is a
// routine the request manager runs on its own object
// (HttpCommandExecuter::AgentDoWork); it calls back once with its outcome.
// WaitCommand sends a command and waits, a frame at a time, until either of
// its handlers ran.

#include <any>
#include <functional>
#include <memory>

#include "engine/core/routine/Routine.h"

namespace Zestrun {

class IHttpCommandBase;

class AgentBase : public std::enable_shared_from_this<AgentBase> {
public:
    using Callback = std::function<void(bool)>;

    AgentBase() = default;
    virtual ~AgentBase() = default;
    AgentBase(const AgentBase&) = delete;
    AgentBase& operator=(const AgentBase&) = delete;

    virtual engine::Routine DoWork(std::any param, Callback callback) = 0;
    virtual engine::Routine WaitCommand(std::shared_ptr<IHttpCommandBase> command);
};

}  // namespace Zestrun
