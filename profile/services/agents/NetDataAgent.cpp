/*
 * Performs one friend-server GET as a coroutine that polls the request and yields between polls,
 * so a deadline can end the wait. A finished reply goes through ParseJsonObject and then the
 * virtual ReadReply, whose answer becomes the callback's result. JsonObject is settled before the
 * callback runs, so the callback can read it.
 */
#include "profile/services/agents/NetDataAgent.h"

#include <memory>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/net/HttpRequest.h"
#include "profile/services/NetAgentUtil.h"

engine::Routine NetDataAgent::DoWork(std::any param, Callback callback) {
    // Holds a reference to the agent in the coroutine frame, so it outlives the yields even if its
    // owner lets go. This works only for an agent owned by a shared_ptr; otherwise lock() gives
    // null.
    const std::shared_ptr<DownloadDataAgentBase> keep = weak_from_this().lock();
    // The pointer form of any_cast gives null for another type instead of throwing; a string
    // literal stored as const char* also counts as no URL.
    const std::string* url = std::any_cast<std::string>(&param);
    if (url == nullptr) {
        engine::Log::Error("friend request: no request URL was given");
        if (callback) callback(false);
        co_return;
    }
    const std::string page(NetAgentUtil::PageOf(*url));
    engine::Log::Info("friend request: " + page);
    const std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(*url)->Send();
    const double deadline = engine::Time::realtimeSinceStartup() + DEFAULT_TIMEOUT;
    bool readable = false, ok = false;
    while (true) {
        if (request->isDone()) {
            if (request->isNetworkError()) {
                engine::Log::Warning("friend request: " + page + " failed: " + NetAgentUtil::WithoutQuery(request->error(), *url));
            } else if (!request->isHttpError()) {
                const std::vector<uint8_t>& body = request->data();
                // ReadReply uses JsonObject, so it runs only after a successful parse that left a
                // document.
                readable =
                    ParseJsonObject(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), true) &&
                    JsonObject;
                ok = readable && ReadReply();
            }
            break;
        }
        // Tested after isDone, so a reply that is complete on this pass is still used even when
        // the deadline has gone by.
        if (engine::Time::realtimeSinceStartup() > deadline) {
            engine::Log::Warning("friend request: " + page + " timed out");
            request->Abort();
            break;
        }
        co_yield nullptr;
    }
    // A document whose ReadReply said false is kept; a time-out, a failed transfer or a failed
    // parse clears it.
    if (!readable) JsonObject = nullptr;
    if (callback) callback(ok);
}

bool NetDataAgent::ReadReply() { return IsStatusOk(JsonObject); }
