/*
 * Runs foreground requests one at a time from a queue and background requests as separate
 * routines. OnFrame looks only at the head of the queue and acts on its resultCode: it starts the
 * request, calls its callback, resends it, drops it or offers a popup. DoSendRequest writes the
 * outcome into that same field, and the callback and popup buttons write it too, so the field is
 * the whole protocol between them. A blocking layer covers the wait and turns visible only after a
 * delay.
 */
#include "backend/arena/NetRequestManager.h"

#include <exception>
#include <utility>

#include "arena/ui/UILoadingScene.h"
#include "backend/arena/CommandQuery.h"
#include "backend/arena/SignedCommandReply.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/net/HttpRequest.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "profile/services/NetAgentUtil.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

BD_REGISTER_TYPE(Zestrun::NetRequestManager)

namespace Zestrun {

using State = NetRequestManager::NetLoadResult;

engine::Static<engine::Ref<NetRequestManager>> NetRequestManager::s_Instance;
// Stays true after the instance is destroyed, which is how I() tells a manager that is gone from
// one not yet made.
engine::Static<bool> NetRequestManager::m_IsInited;

namespace {

engine::Static<std::function<void(NetRequestManager::NetRequest&)>> s_SendHook;  // tests' fault injection

// Keeps an agent alive while its routine runs.
engine::Routine RunWorker(std::shared_ptr<AgentBase> worker, std::any param, AgentBase::Callback callback) {
    co_yield worker->DoWork(std::move(param), std::move(callback));
}

}  // namespace

void Reflect(engine::EnumBuilder<NetRequestManager::NetLoadResult>& e) {
    e.Value("NET_OK", State::NET_OK)
        .Value("NET_COMPLETED", State::NET_COMPLETED)
        .Value("NET_RECONNECT", State::NET_RECONNECT)
        .Value("NET_WAIT_CALLBACK", State::NET_WAIT_CALLBACK)
        .Value("NET_REQUESTING", State::NET_REQUESTING)
        .Value("NET_IN_QUEUE", State::NET_IN_QUEUE)
        .Value("NET_FAILED", State::NET_FAILED)
        .Value("NET_NETWORK_ERROR", State::NET_NETWORK_ERROR)
        .Value("NET_TIMEOUT", State::NET_TIMEOUT)
        .Value("NET_INVALID", State::NET_INVALID);
}

void NetRequestManager::Reflect(engine::TypeBuilder<NetRequestManager>& type) {
    type.Base<engine::Component>().Field("m_BlockingLayer", &NetRequestManager::m_BlockingLayer);
}

// --- the singleton ---------------------------------------------------------------

NetRequestManager* NetRequestManager::I() {
    if (NetRequestManager* live = s_Instance->Get()) return live;
    if (*m_IsInited) return nullptr;  // destroyed by a scene or by hand: gone for the run
    engine::GameObject::Create("NetworkManager")->AddComponent<NetRequestManager>();
    // OnCreated enters the new component in s_Instance, so the result is read back from there.
    return s_Instance->Get();
}

// Clearing the flag as well as the reference lets the next I() make a new manager.
void NetRequestManager::DestoryInstance() {
    if (NetRequestManager* live = s_Instance->Get()) engine::Object::Destroy(live->gameObject());
    *s_Instance = engine::Ref<NetRequestManager>();
    *m_IsInited = false;
}

void NetRequestManager::SetSendHook(std::function<void(NetRequest&)> hook) { *s_SendHook = std::move(hook); }

void NetRequestManager::OnCreated() {
    // A second manager removes itself before m_Registered is set, so its OnDestroyed leaves the
    // live instance's entry alone.
    if (*s_Instance && *m_IsInited) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *m_IsInited = true;
    *s_Instance = engine::Ref<NetRequestManager>(this);
    m_Registered = true;
    gameObject()->SetName(engine::TypeOf<NetRequestManager>()->FullName());
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void NetRequestManager::OnDestroyed() {
    if (!m_Registered) return;
    m_Registered = false;
    // A newer manager may already be registered when an old one is torn down, so its entry is left
    // in place. m_IsInited is not touched here.
    if (s_Instance->Get() == nullptr || s_Instance->Get() == this) *s_Instance = engine::Ref<NetRequestManager>();
}

bool NetRequestManager::ValidateData(std::string_view data, std::string& jsonText) {
    return SignedCommandReply::Check(data, jsonText);
}

// --- requests ----------------------------------------------------------------------

void NetRequestManager::SendNetworkRequest(std::string url, bool isPostRequest, bool isBGRequest, Callback callback) {
    // Background requests bypass the queue, so they neither wait for commands nor show the
    // blocking layer.
    if (isBGRequest) {
        StartRoutine(DoSendBackgroundRequest(std::move(url), std::move(callback)));
        return;
    }
    ShowBlockLayer(true);
    auto request = std::make_shared<NetRequest>();
    request->url = std::move(url);
    request->isPostRequest = isPostRequest;
    request->callback = std::move(callback);
    m_RequestList.push_back(std::move(request));
}

void NetRequestManager::ExcuteNetworkRequestWorker(std::shared_ptr<AgentBase> worker, std::any param,
                                                   AgentBase::Callback callback) {
    if (!worker) return;
    StartRoutine(RunWorker(std::move(worker), std::move(param), std::move(callback)));
}

// Makes one attempt and reports only through resultCode and resultObj. The shared pointer is taken
// by value, so the request outlives its removal from the queue while the routine is suspended.
engine::Routine NetRequestManager::DoSendRequest(RequestPtr request) {
    const std::string page(NetAgentUtil::PageOf(request->url));
    try {
        // Runs inside the try, so a hook that throws is reported as a network error; changes it
        // makes to the URL apply to this attempt.
        if (*s_SendHook) (*s_SendHook)(*request);
        std::shared_ptr<engine::HttpRequest> http;
        if (request->isPostRequest) {
            // For a post the query moves into the form: "page?a=1&b=2" becomes the address "page"
            // and the fields of "a=1&b=2". Without a question mark the whole URL is the address
            // and the query is empty.
            const size_t mark = request->url.find('?');
            const std::string address = request->url.substr(0, mark);
            const std::string query = mark == std::string::npos ? std::string() : request->url.substr(mark + 1);
            http = engine::HttpRequest::PostForm(address, CommandQuery::FormFields(query));
        } else {
            http = engine::HttpRequest::Get(request->url);
        }
        http->Send();
        // Each attempt gets its own deadline, so a resend starts with the full time again.
        const double deadline = engine::Time::realtimeSinceStartup() + DEFAULT_TIMEOUT;
        while (!http->isDone()) {
            if (engine::Time::realtimeSinceStartup() > deadline) {
                http->Abort();
                request->resultCode = State::NET_TIMEOUT;
                engine::Log::Info("arena request: " + page + " timed out");
                co_return;
            }
            co_yield nullptr;
        }
        if (http->isNetworkError()) {
            engine::Log::Info("arena request: " + page + " failed: " + NetAgentUtil::WithoutQuery(http->error(), request->url));
            request->resultCode = State::NET_NETWORK_ERROR;
            co_return;
        }
        // The inner try separates a reply that arrived but cannot be read (NET_INVALID) from a
        // failure to send (NET_NETWORK_ERROR).
        try {
            std::string json;
            if (!ValidateData(http->text(), json)) {
                request->resultCode = State::NET_INVALID;
                engine::Log::Info("arena request: the reply of " + page + " failed its check");
                co_return;
            }
            JSONObjectPtr document = JSONObjectParser::parseJSONObject(json);
            if (!document) {
                request->resultCode = State::NET_FAILED;
                co_return;
            }
            // Set before NET_OK, since that state tells OnFrame to run the callback, which reads
            // the object.
            request->resultObj = document;
            request->resultCode = State::NET_OK;
        } catch (const std::exception& e) {
            engine::Log::Info("arena request: the reply of " + page + " could not be read: " + e.what());
            request->resultCode = State::NET_INVALID;
        }
    } catch (const std::exception& e) {
        engine::Log::Error("arena request: sending " + page + " failed: " + e.what());
        request->resultCode = State::NET_NETWORK_ERROR;
    }
}

engine::Routine NetRequestManager::DoSendBackgroundRequest(std::string url, Callback callback) {
    auto request = std::make_shared<NetRequest>();
    request->url = std::move(url);
    request->callback = std::move(callback);
    co_yield DoSendRequest(request);
    // Other outcomes keep their state, and the callback runs for them too, with no resend or popup
    // from the manager.
    if (request->resultCode == State::NET_OK) request->resultCode = State::NET_COMPLETED;
    if (request->callback) request->callback(request);
}

// --- the per-frame step --------------------------------------------------------------

void NetRequestManager::OnFrame() {
    if (!m_RequestList.empty()) {
        const RequestPtr head = m_RequestList.front();
        switch (head->resultCode) {
        case State::NET_OK:
            // Written before the callback so that a state the callback chooses, such as
            // NET_WAIT_CALLBACK, stands. Left alone, the request is dropped on the next frame.
            head->resultCode = State::NET_COMPLETED;
            if (head->callback) head->callback(head);
            break;
        case State::NET_COMPLETED: m_RequestList.pop_front(); break;
        case State::NET_RECONNECT: Resend(head); break;
        case State::NET_WAIT_CALLBACK: ShowBlockLayer(false); break;
        case State::NET_REQUESTING: ShowBlockLayer(true); break;
        case State::NET_IN_QUEUE:
            // Set before the routine starts, so an outcome the routine writes is not overwritten
            // and the next frame does not send twice.
            head->resultCode = State::NET_REQUESTING;
            StartRoutine(DoSendRequest(head));
            break;
        case State::NET_TIMEOUT:
            // The first timeout makes the count 1 and resends silently; the second makes it 2 and
            // asks the player. The count is not reset, so a timeout after a resend from the popup
            // asks again at once.
            if (++head->retryCount == 1) Resend(head);
            else HandleNetworkCallBack(head);
            break;
        // Takes NET_FAILED, NET_NETWORK_ERROR and NET_INVALID, which are not resent without
        // asking.
        default: HandleNetworkCallBack(head); break;
        }
    }
    if (m_RequestList.empty()) ShowBlockLayer(false);
    if (m_NeedBlockLayer && m_BlockingLayer) {
        // Uses unscaled time, so a slowed or paused game time does not hold the countdown back.
        if (m_BlockLayerCountDown > 0) m_BlockLayerCountDown -= engine::Time::unscaledDeltaTime();
        if (m_BlockLayerCountDown <= 0) m_BlockingLayer->SetAlpha(1);
    }
}

void NetRequestManager::ShowBlockLayer(bool show) {
    engine::CanvasGroup* layer = m_BlockingLayer.Get();
    if (layer == nullptr) return;
    // Only the change from hidden to shown restarts the delay. OnFrame calls this on each frame of
    // a running request, and restarting every time would keep the layer transparent.
    if (show && !m_NeedBlockLayer) {
        m_BlockLayerCountDown = BLOCK_LAYER_DELAY;
        layer->SetAlpha(0);
    }
    m_NeedBlockLayer = show;
    layer->gameObject()->SetActive(show);
}

void NetRequestManager::Resend(const RequestPtr& request) {
    ShowBlockLayer(true);
    // Only queues the request again; OnFrame starts the new attempt once it sees this state at the
    // head.
    request->resultCode = State::NET_IN_QUEUE;
}

void NetRequestManager::HandleNetworkCallBack(const RequestPtr& request) {
    ShowBlockLayer(false);
    // Parks the request, so OnFrame does not raise another popup on each frame while this one is
    // open.
    request->resultCode = State::NET_WAIT_CALLBACK;
    PopupPanel* hub = PopupPanel::Instance();
    if (hub == nullptr) {
        engine::Log::Error("arena request: no popup hub to offer a resend of " +
                           std::string(NetAgentUtil::PageOf(request->url)));
        return;
    }
    // The popup can outlive the manager, so its buttons go through a reference that is checked
    // when they are pressed.
    const engine::Ref<NetRequestManager> self(this);
    hub->ConfirmOkCancel(
        TextResLang::get(TextResGroupEnum::Popup, NETWORK_POPUP_TEXT).value_or(std::string()),
        [self, request] {
            if (NetRequestManager* manager = self.Get()) manager->Resend(request);
        },
        [self, request] {
            if (NetRequestManager* manager = self.Get()) {
                std::deque<RequestPtr>& list = manager->m_RequestList;
                // Searches for this very request instead of popping the head, so nothing else is
                // removed if it has already left the queue. Later requests stay queued.
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (*it == request) {
                        list.erase(it);
                        break;
                    }
                }
            }
            UILoadingScene::LoadGameStart();
        });
}

}  // namespace Zestrun
