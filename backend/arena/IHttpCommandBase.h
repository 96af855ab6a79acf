#pragma once
// Zestrun::IHttpCommandBase — an arena command as the executer and the
// request manager see it; Zestrun::ICommandData and Zestrun::ICommandResult
// are the interfaces of its data record and result record.

#include <cstdint>
#include <string>

#include "foundation/json/JSONObject.h"

namespace Zestrun {

class ICommandData {
public:
    virtual ~ICommandData() = default;
};

class ICommandResult {
public:
    virtual ~ICommandResult() = default;
};

class IHttpCommandBase {
public:
    virtual ~IHttpCommandBase() = default;

    virtual std::string CtrlName() const = 0;
    virtual std::string MethodName() const = 0;
    virtual int32_t TransactionId() const = 0;
    virtual void TransactionId(int32_t value) = 0;
    virtual JSONObjectPtr SyncInfoData() const = 0;
    virtual void SyncInfoData(JSONObjectPtr value) = 0;
    // The query of one attempt (CommandQuery); raises the number of a
    // foreground command first.
    virtual std::string Serialize() = 0;
    virtual bool IsBGRequest() const = 0;
    virtual bool IsPostRequest() const = 0;
    // Read a reply whose "Status" is "Ok" (or not): sets SyncInfoData from
    // "PlayerInfoSync" and reads the method's object; false when the
    // method's reader refused it.
    virtual bool HandleCommandResult(const JSONObjectPtr& json) = 0;
    virtual bool HandleCommandFailResult(const JSONObjectPtr& json) = 0;
};

}  // namespace Zestrun
