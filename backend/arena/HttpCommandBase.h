#pragma once
// Zestrun::HttpCommandBase<TData,TResult> — an arena command with its data
// record and result record, and the three kinds built on it
// (HttpBackgroundCommandBase, HttpRewardCommandBase, HttpLoginCommandBase).
//
// TData is a reflected record (an ICommandData); Data makes it on first
// read. TResult is a reflected ICommandResult record made on first read of
// Result, or ICommandResult itself: then there is no result record and the
// method's object is never read. A command is single-use: each Serialize
// raises its number, and a reply overwrites its Result and SyncInfoData.
// The JSON text of the data record is written by RecordJson (the base
// record's fields first) and signed raw (CommandQuery).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "arena/data/RecordJson.h"
#include "backend/arena/CommandQuery.h"
#include "backend/arena/IHttpCommandBase.h"
#include "backend/arenarecords/ResourceData.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/util/Util.h"

namespace Zestrun {

template <class TData, class TResult>
class HttpCommandBase : public IHttpCommandBase {
public:
    static constexpr bool HasResult = !std::is_same_v<TResult, ICommandResult>;

    int32_t TransactionId() const override { return m_TransactionId; }
    void TransactionId(int32_t value) override { m_TransactionId = value; }
    JSONObjectPtr SyncInfoData() const override { return m_SyncInfoData; }
    void SyncInfoData(JSONObjectPtr value) override { m_SyncInfoData = std::move(value); }

    virtual std::shared_ptr<TData> Data() {
        if (!m_Data) m_Data = std::make_shared<TData>();
        return m_Data;
    }
    // None when TResult is ICommandResult itself.
    virtual std::shared_ptr<TResult> Result() {
        if constexpr (HasResult) {
            if (!m_Result) m_Result = std::make_shared<TResult>();
        }
        return m_Result;
    }
    std::string Serialize() override {
        ++m_TransactionId;
        return CommandQuery::Build(CtrlName(), MethodName(), m_TransactionId, DataJson(), GetMD5Salt());
    }
    bool IsPostRequest() const override { return false; }
    bool IsBGRequest() const override { return false; }
    virtual std::string GetHttpUrl() const { return GameConfig::HttpServerUrl; }
    virtual std::string GetMD5Salt() const { return GameConfig::MD5_SALT; }
    bool HandleCommandFailResult(const JSONObjectPtr& json) override {
        const JSONObjectPtr method = ReadSync(json);
        return method ? ReadJsonFailResult(method) : true;
    }
    bool HandleCommandResult(const JSONObjectPtr& json) override {
        const JSONObjectPtr method = ReadSync(json);
        return method ? ReadJsonResult(method) : true;
    }
    // The base readers overwrite the result record's fields the object names.
    virtual bool ReadJsonResult(const JSONObjectPtr& result) {
        if constexpr (HasResult) RecordJson::Overwrite(*Result(), result);
        return true;
    }
    virtual bool ReadJsonFailResult(const JSONObjectPtr& result) {
        if constexpr (HasResult) RecordJson::Overwrite(*Result(), result);
        return true;
    }

protected:
    // The JSON text of the data record (empty without one).
    std::string DataJson() {
        const std::shared_ptr<TData> data = Data();
        return data ? RecordJson::Write(*data) : std::string();
    }

    std::shared_ptr<TData> m_Data;      // the data record, made on first read
    std::shared_ptr<TResult> m_Result;  // the result record, made on first read (none without one)
    int32_t m_TransactionId = 0;        // the number sent last
    JSONObjectPtr m_SyncInfoData;       // the reply's "PlayerInfoSync" (or a login object); none

private:
    // Sets SyncInfoData from the reply and returns the method's object (or none).
    JSONObjectPtr ReadSync(const JSONObjectPtr& json) {
        m_SyncInfoData = nullptr;
        if (!json) return nullptr;
        if (JSONObjectPtr sync = json->GetField("PlayerInfoSync")) m_SyncInfoData = sync;
        return json->GetField(MethodName());
    }
};

// A command without a transaction number (no command of the game is one).
template <class TData, class TResult>
class HttpBackgroundCommandBase : public HttpCommandBase<TData, TResult> {
public:
    std::string Serialize() override {
        return CommandQuery::Build(this->CtrlName(), this->MethodName(), std::nullopt, this->DataJson(),
                                   this->GetMD5Salt());
    }
    bool IsBGRequest() const override { return true; }
};

// The result of a reward command: the rewards the server granted.
class RewardCommandResult : public ICommandResult {
    BD_REFLECT_RECORD(RewardCommandResult)

    std::vector<ResourceData> Resources;  // the rewards, in reply order
};

// A command whose result is the reward rows of the method's "Resources".
template <class TData>
class HttpRewardCommandBase : public HttpCommandBase<TData, RewardCommandResult> {
public:
    bool ReadJsonResult(const JSONObjectPtr& result) override {
        this->Result()->Resources = Util::ReadPackedJsonObjectArray<ResourceData>(result->GetField("Resources"));
        return true;
    }
};

// A login command: the method's object is the login info, read into the
// arena player record and kept as SyncInfoData (read again as
// synchronisation data by the executer).
template <class TData, class TResult>
class HttpLoginCommandBase : public HttpCommandBase<TData, TResult> {
public:
    bool ReadJsonResult(const JSONObjectPtr& result) override;
};

}  // namespace Zestrun

#include "backend/arena/CmdHelper.h"

template <class TData, class TResult>
bool Zestrun::HttpLoginCommandBase<TData, TResult>::ReadJsonResult(const JSONObjectPtr& result) {
    this->m_SyncInfoData = result;
    return CmdHelper::ReadPlayerLoginInfo(result);
}
