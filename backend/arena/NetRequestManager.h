#pragma once
// Zestrun::NetRequestManager — the arena's HTTP transport: command requests
// one at a time from a queue, background requests beside it, and the
// download agents' routines, all on the main thread.
//
// Rules it keeps:
// - Only the head of the queue is worked on, one state step per frame
//   (OnFrame): NET_IN_QUEUE starts a send routine, NET_OK hands the request
//   to its callback (which moves it on), NET_COMPLETED leaves the queue.
//   While the head waits for a popup button (NET_WAIT_CALLBACK) nothing
//   behind it is sent.
// - Each attempt has DEFAULT_TIMEOUT seconds of real time; a first time-out
//   resends the same URL at once (same number and signature), a second one
//   of the same request raises the network popup. A transport error, a reply
//   failing the signed check or not parsing raise the popup at once. OK
//   resends (the resend count is never reset); Cancel drops the request
//   without its callback and returns to the arena title scene.
// - A send routine never leaves its request in NET_REQUESTING: an error it
//   did not expect is caught, logged and turned into NET_NETWORK_ERROR, so
//   the popup offers a resend or the way out instead of a blocked queue.
// - The blocking layer (when the scene gave one) blocks input as soon as a
//   request is under way and becomes visible only after 2 s of unscaled
//   time.
// - A POST splits the query at "&" and "=" and unescapes each value once
//   (CommandQuery::FormFields), so the server reads the raw text the
//   signature covers.
// - Logs name the page, never the query (player id and token); a transport
//   error's text is logged with the URL cut out.
// - Background requests bypass the queue, the layer and the popup, and call
//   back whatever their outcome.

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/arena/AgentBase.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/json/JSONObject.h"

namespace Zestrun {

class NetRequestManager : public engine::Component {
    BD_REFLECT_OBJECT(NetRequestManager)
public:
    enum class NetLoadResult : int32_t {
        NET_OK = 0,
        NET_COMPLETED = 1,
        NET_RECONNECT = 2,
        NET_WAIT_CALLBACK = 3,
        NET_REQUESTING = 4,
        NET_IN_QUEUE = 5,
        NET_FAILED = 6,
        NET_NETWORK_ERROR = 7,
        NET_TIMEOUT = 8,
        NET_INVALID = 9,
    };

    struct NetRequest;
    using RequestPtr = std::shared_ptr<NetRequest>;
    using Callback = std::function<void(const RequestPtr&)>;

    struct NetRequest {
        std::string url;                                       // the full address with its query
        bool isPostRequest = false;                            // sent as a form
        Callback callback;                                     // called with the request when it has a reply
        NetLoadResult resultCode = NetLoadResult::NET_IN_QUEUE;  // its state
        JSONObjectPtr resultObj;                               // the parsed reply
        int retryCount = 0;                                    // automatic resends after time-outs
    };

    static constexpr float DEFAULT_TIMEOUT = 20.0f;       // real seconds per attempt
    static constexpr float BLOCK_LAYER_DELAY = 2.0f;      // unscaled seconds before the layer shows
    static constexpr int NETWORK_POPUP_TEXT = 8;          // text of the group Popup

    engine::Ref<engine::CanvasGroup> m_BlockingLayer;  // set by the scene; none: no layer

    // The manager; made on an object "NetworkManager" when none was ever
    // made; none after it was destroyed other than by DestoryInstance.
    static NetRequestManager* I();
    static void DestoryInstance();
    // The signed-reply check (SignedCommandReply) of a reply text.
    static bool ValidateData(std::string_view data, std::string& jsonText);

    void SendNetworkRequest(std::string url, bool isPostRequest, bool isBGRequest, Callback callback);
    void ExcuteNetworkRequestWorker(std::shared_ptr<AgentBase> worker, std::any param, AgentBase::Callback callback);
    bool isWaitingRequest() const { return !m_RequestList.empty(); }

    // The queue, head first (for the screens' and tests' reading).
    const std::deque<RequestPtr>& requests() const { return m_RequestList; }
    bool needBlockLayer() const { return m_NeedBlockLayer; }

    // For tests: runs at the start of every send attempt with its request
    // (none: nothing runs), so a test can make an attempt fail unexpectedly.
    static void SetSendHook(std::function<void(NetRequest&)> hook);

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine DoSendRequest(RequestPtr request);
    engine::Routine DoSendBackgroundRequest(std::string url, Callback callback);
    void ShowBlockLayer(bool show);
    void Resend(const RequestPtr& request);
    void HandleNetworkCallBack(const RequestPtr& request);

    std::deque<RequestPtr> m_RequestList;  // first in, first out; the head is worked on
    bool m_NeedBlockLayer = false;         // whether the layer is wanted
    float m_BlockLayerCountDown = 0;       // unscaled seconds before the layer shows
    bool m_Registered = false;             // this copy is the instance

    static engine::Static<engine::Ref<NetRequestManager>> s_Instance;
    static engine::Static<bool> m_IsInited;
};

void Reflect(engine::EnumBuilder<NetRequestManager::NetLoadResult>& e);

}  // namespace Zestrun
