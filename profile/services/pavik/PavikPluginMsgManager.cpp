/*
 * Turns the SDK's named text callbacks into typed static events. OnCreated registers the receiver
 * name and OnStarted starts the SDK; OnInitOK and OnUserLogin then record their facts here and in
 * PavikPlugin before they raise their events. Plain answers pass through or become a yes/no, while
 * JSON answers go through helpers that throw FormatException, and are read completely before the
 * event is raised, so subscribers do not see a half-read answer. A login also requests the
 * activity list, which comes back through OnActivityList and is unpacked by ReadActivityList from
 * activities to prize tiers to single props.
 */
#include "profile/services/pavik/PavikPluginMsgManager.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/android/AndroidJava.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONNumberText.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/pavik/PavikAccountPlayer.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PluginManager.h"

BD_REGISTER_TYPE(IPavikPluginHandler)
BD_REGISTER_TYPE(PavikPluginMsgManager)

void PavikPluginMsgManager::Reflect(engine::TypeBuilder<PavikPluginMsgManager>& type) {
    using M = PavikPluginMsgManager;
    // The strings are the names under which the callbacks can be called, so spelling and case
    // matter, down to the small first letter of "onLoginOrbiOK". Renaming a C++ method must leave
    // its string as it is, and a new callback needs an entry here as well as a declaration.
    type.Base<engine::Component>()
        .Implements<IPavikPluginHandler>()
        .Method("OnInitOK", &M::OnInitOK)
        .Method("OnUserLogin", &M::OnUserLogin)
        .Method("OnUseKeycodeOK", &M::OnUseKeycodeOK)
        .Method("OnUseKeycodeFail", &M::OnUseKeycodeFail)
        .Method("OnExitConfirmed", &M::OnExitConfirmed)
        .Method("OnActivityList", &M::OnActivityList)
        .Method("OnActivityRewards", &M::OnActivityRewards)
        .Method("OnActivityFail", &M::OnActivityFail)
        .Method("OnActivityExit", &M::OnActivityExit)
        .Method("OnReportUserGameDataOK", &M::OnReportUserGameDataOK)
        .Method("OnReportUserGameDataFailed", &M::OnReportUserGameDataFailed)
        .Method("onLoginOrbiCanceled", &M::onLoginOrbiCanceled)
        .Method("onLoginOrbiOK", &M::onLoginOrbiOK)
        .Method("OnVersionUpdateCheckOK", &M::OnVersionUpdateCheckOK)
        .Method("OnVersionUpdateFailed", &M::OnVersionUpdateFailed)
        .Method("OnPostUserInfo", &M::OnPostUserInfo)
        .Method("OnIsShowQuestionnaireResult", &M::OnIsShowQuestionnaireResult)
        .Method("OnQuestionnaireResult", &M::OnQuestionnaireResult)
        .Method("OnBindAccountViewResult", &M::OnBindAccountViewResult)
        .Method("OnMinorsPlaytimeLimit", &M::OnMinorsPlaytimeLimit)
        .Method("OnNoAuthPlaytimeLimit", &M::OnNoAuthPlaytimeLimit)
        .Method("OnMinorsCurfewLimit", &M::OnMinorsCurfewLimit)
        .Method("OnGetVerificationCodeResult", &M::OnGetVerificationCodeResult)
        .Method("OnLoginByPhoneResult", &M::OnLoginByPhoneResult)
        .Method("OnRealNameAuthResult", &M::OnRealNameAuthResult)
        .Method("OnBindUserInfoResult", &M::OnBindUserInfoResult)
        .Method("OnGetAccountResult", &M::OnGetAccountResult);
}

// The flags are only ever set to true in this file: destroying the component does not clear them.
engine::Static<bool> PavikPluginMsgManager::_initOK;
engine::Static<bool> PavikPluginMsgManager::_loginOK;
engine::Static<engine::Text> PavikPluginMsgManager::_loginUserId;
engine::Static<std::function<void(bool)>> PavikPluginMsgManager::soundSettingsHook;

// The events belong to the class, so a subscriber needs no pointer to the component. Those with
// the OnEventDelegate type carry one text, which is the raw callback text except for
// onVersionUpdateFailedEvent, where it is the extracted error message.
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::initOKEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::userLoginEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::useKeycodeOKEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::useKeycodeFailEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onExitConfirmedEvent;
// The pointer handed to subscribers can be null, which is different from an empty list; see
// ReadActivityList for when each occurs.
engine::Static<PavikPluginMsgManager::OnActivityListDelegate> PavikPluginMsgManager::onActivityListEvent;
engine::Static<PavikPluginMsgManager::OnActivityFailDelegate> PavikPluginMsgManager::onActivityFailEvent;
engine::Static<PavikPluginMsgManager::OnActivityAwardDelegate> PavikPluginMsgManager::onActivityRewardsEvent;
engine::Static<PavikPluginMsgManager::OnActivityExitDelegate> PavikPluginMsgManager::onActivityExitEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onLoginOrbiCanceledEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onLoginOrbiOKEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onReportUserGameDataOKEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onReportUserGameDataFailedEvent;
engine::Static<PavikPluginMsgManager::OnVersionUpdateCheckOKDelegate> PavikPluginMsgManager::onVersionUpdateCheckOkEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onVersionUpdateFailedEvent;
engine::Static<PavikPluginMsgManager::OnBindAccountActionDelegate> PavikPluginMsgManager::OnGetVerificationCodeEvent;
engine::Static<PavikPluginMsgManager::OnBindAccountActionDelegate> PavikPluginMsgManager::OnLoginByPhoneEvent;
engine::Static<PavikPluginMsgManager::OnBindAccountActionDelegate> PavikPluginMsgManager::OnRealNameAuthEvent;
engine::Static<PavikPluginMsgManager::OnBindAccountActionDelegate> PavikPluginMsgManager::OnBindUserInfoEvent;
engine::Static<PavikPluginMsgManager::OnGetAccountDelegate> PavikPluginMsgManager::OnGetAccountEvent;
engine::Static<PavikPluginMsgManager::OnBindAccountActionDelegate> PavikPluginMsgManager::OnIsShowQuestionnaireEvent;
engine::Static<PavikPluginMsgManager::OnBindAccountActionDelegate> PavikPluginMsgManager::OnBindAccountViewEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onMinorsPlaytimeLimitEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onNoAuthPlaytimeLimitEvent;
engine::Static<PavikPluginMsgManager::OnEventDelegate> PavikPluginMsgManager::onMinorsCurfewLimitEvent;

namespace {

// A yes/no answer of the SDK: only the exact text "1" is yes.
bool IsYes(const std::string& param) { return param == "1"; }

// A parsed JSON text; FormatException for text the reader refuses or a
// root that is not an object.
JSONObjectPtr ParseObject(const std::string& param, const char* what) {
    JSONObjectPtr root = JSONObjectParser::parseJSONObject(param);
    // The type check matters because valid JSON may also be an array or a bare value, on which the
    // field lookups of the callers make no sense.
    if (!root || root->type != JSONObject::Type::OBJECT)
        throw FormatException(std::string(what) + ": the answer is not a JSON object");
    return root;
}

// A required field of `owner`.
JSONObjectPtr Need(const JSONObjectPtr& owner, const char* field, const char* what) {
    // A null owner counts as a missing field, so a null list element ends in the same
    // FormatException as an incomplete one.
    JSONObjectPtr value = owner ? owner->GetField(field) : JSONObjectPtr();
    if (!value) throw FormatException(std::string(what) + ": \"" + field + "\" is missing");
    return value;
}

// A field's text, as the value's own text (a number's digits serve too).
engine::Text TextOf(const JSONObjectPtr& owner, const char* field, const char* what) {
    // The result may itself be null even though the field exists; callers that need a plain string
    // add value_or("").
    return Need(owner, field, what)->str();
}

// Takes a number or a text that spells one, so both 12 and "12" give 12. Whatever does not parse
// as 32 bits throws instead of being cut down.
int32_t IntOf(const JSONObjectPtr& owner, const char* field, const char* what) {
    const JSONObjectPtr number = Need(owner, field, what);
    // A number token read as a 32-bit integer has that value as its text.
    if (number->type == JSONObject::Type::NUMBER && number->isIntegerFormat()) return number->ni();
    int32_t value = 0;
    if (!JSONNumberText::TryParseInt32(number->str().value_or(""), value))
        throw FormatException(std::string(what) + ": \"" + field + "\" is not a 32-bit integer");
    return value;
}

// Returns a reference into the JSON tree, not a copy. The local pointer ends with this call, so
// the caller has to keep the owner alive for as long as it uses the list.
const JSONList& ListOf(const JSONObjectPtr& owner, const char* field, const char* what) {
    const JSONObjectPtr value = Need(owner, field, what);
    const JSONList* list = value->list();
    if (list == nullptr || value->type != JSONObject::Type::ARRAY)
        throw FormatException(std::string(what) + ": \"" + field + "\" is not an array");
    return *list;
}

// The fields of a "|"-joined text (one empty field for the empty text):
// the first four go into `parts`; the count is of all of them.
size_t SplitAtBar(std::string_view text, std::string_view (&parts)[4]) {
    // For example "a||b" counts 3 fields with an empty one in the middle, and "a|b|c|d|e" counts 5
    // while "e" is not stored. The stored views point into `text`, which must outlive them;
    // entries past the count are left as they were.
    size_t count = 0, start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        const std::string_view field = text.substr(start, bar == std::string_view::npos ? bar : bar - start);
        if (count < 4) parts[count] = field;
        ++count;
        if (bar == std::string_view::npos) return count;
        // After a trailing bar, start equals the text's length; find then reports no bar and
        // substr gives an empty last field, so "a|" counts 2.
        start = bar + 1;
    }
}

// A probe that does not throw, for places where a missing field means "nothing here" rather than a
// malformed answer.
bool Has(const JSONObjectPtr& owner, const char* field) { return owner && owner->HasField(field); }

// The reader's message, at information level; the text itself stays out of the log.
void LogRefused(const char* callback, const Exception& e) {
    engine::Log::Info(std::string("PavikPluginMsgManager.") + callback + " ignored: " + e.what());
}

// Encodes one code point as one to four UTF-8 bytes: 0xE9 takes the second branch and becomes C3
// A9. Surrogates are not checked here; UnescapeUrl combines or replaces them beforehand.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The code unit of "\uXXXX" at `at`, or -1 when no such escape starts there.
int32_t UnitAt(const std::string& s, size_t at) {
    // The length test comes first so that the six characters can be read without passing the end.
    // It also lets a caller ask about a position at the very end of the text and get -1.
    if (at + 6 > s.size() || s[at] != '\\' || s[at + 1] != 'u') return -1;
    int32_t unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const char c = s[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

}  // namespace

// --- start-up ------------------------------------------------------------------

void PavikPluginMsgManager::OnCreated() {
    if (!GameConfig::EnablePavik) {
        engine::Object::Destroy(gameObject());
        // Returning here leaves m_Registered false, so OnDestroyed does not unregister a name this
        // copy never registered.
        return;
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
    engine::AndroidBridge::RegisterReceiver(PavikPlugin::ReceiverName);
    m_Registered = true;
}

void PavikPluginMsgManager::OnStarted() {
    // Init comes after the registration in OnCreated, because the SDK answers it by calling
    // OnInitOK on that receiver name.
    PavikPlugin::init(GameConfig::GetBuildSetting("pavik_app_id"), GameConfig::GetBuildSetting("pavik_app_key"));
}

void PavikPluginMsgManager::OnDestroyed() {
    if (m_Registered) engine::AndroidBridge::UnregisterReceiver(PavikPlugin::ReceiverName);
    m_Registered = false;
}

// --- callbacks ---------------------------------------------------------------------

void PavikPluginMsgManager::OnInitOK(const std::string& param) {
    // The flags are set before anything else, so code reached from the hook or the event already
    // sees the SDK as initialised.
    PavikPlugin::setInit(true);
    _initOK = true;
    const int32_t soundStatus = PavikPlugin::getSoundStatus();
    // Status 1 passes true and 2 passes false; any other value, such as the -1 that getSoundStatus
    // returns, leaves the settings alone. The hook is tested because calling an empty
    // std::function throws.
    if ((soundStatus == 1 || soundStatus == 2) && *soundSettingsHook) (*soundSettingsHook)(soundStatus == 1);
    PluginManager* manager = PluginManager::Instance();
    // Channel id and SIM type are stored before the event is raised, so subscribers to initOKEvent
    // can already read them from PluginManager.
    manager->SetPluginChannelId(PavikPlugin::getChannelId());
    manager->SetSimcardType(PavikPlugin::getSimCardType());
    initOKEvent->Invoke(param);
}

void PavikPluginMsgManager::OnUserLogin(const std::string& param) {
    _loginOK = true;
    // The user id is kept twice, here and in PavikPlugin through setLoginInfo; both have to be
    // written together to agree.
    _loginUserId = param;
    PavikPlugin::setLoginInfo(true, param);
    // This only sends the request. The answer arrives later as a separate OnActivityList callback,
    // so userLoginEvent is raised before the list event.
    PavikPlugin::getActivityList();
    userLoginEvent->Invoke(param);
}

void PavikPluginMsgManager::OnUseKeycodeOK(const std::string& param) { useKeycodeOKEvent->Invoke(param); }
void PavikPluginMsgManager::OnUseKeycodeFail(const std::string& param) { useKeycodeFailEvent->Invoke(param); }

void PavikPluginMsgManager::OnExitConfirmed(const std::string& param) {
    // Subscribers run before the quit is requested, which gives them their last chance to act on
    // the exit.
    onExitConfirmedEvent->Invoke(param);
    engine::Application::Quit();
}

void PavikPluginMsgManager::OnActivityList(const std::string& param) {
    ActivityListPtr list;
    // Only the reading is inside the try. An exception thrown by a subscriber in Invoke is
    // therefore not mistaken for a bad answer and logged as ignored.
    try {
        list = ReadActivityList(param);
    } catch (const Exception& e) {
        return LogRefused("OnActivityList", e);
    }
    // A null list is passed on too: an answer without activities still raises the event, and only
    // a refused one does not.
    onActivityListEvent->Invoke(list);
}

void PavikPluginMsgManager::OnActivityRewards(const std::string& param) {
    std::string rewards;
    try {
        rewards = ReadActivityRewards(param);
    } catch (const Exception& e) {
        return LogRefused("OnActivityRewards", e);
    }
    // An answer without "prizes" is accepted and raises the event with an empty text.
    onActivityRewardsEvent->Invoke(rewards);
}

// These two events carry no argument, so the text that came with the callback is dropped.
void PavikPluginMsgManager::OnActivityFail(const std::string&) { onActivityFailEvent->Invoke(); }
void PavikPluginMsgManager::OnActivityExit(const std::string&) { onActivityExitEvent->Invoke(); }
void PavikPluginMsgManager::OnReportUserGameDataOK(const std::string& param) {
    onReportUserGameDataOKEvent->Invoke(param);
}
void PavikPluginMsgManager::OnReportUserGameDataFailed(const std::string& param) {
    onReportUserGameDataFailedEvent->Invoke(param);
}
void PavikPluginMsgManager::onLoginOrbiCanceled(const std::string& param) { onLoginOrbiCanceledEvent->Invoke(param); }
void PavikPluginMsgManager::onLoginOrbiOK(const std::string& param) { onLoginOrbiOKEvent->Invoke(param); }

void PavikPluginMsgManager::OnVersionUpdateCheckOK(const std::string& param) {
    std::string msg, imgUrl;
    try {
        const JSONObjectPtr root = ParseObject(param, "version check");
        // Both fields must be present, or the event is not raised at all; a field that is present
        // with a null text is passed on as an empty one.
        msg = TextOf(root, "msg", "version check").value_or("");
        imgUrl = TextOf(root, "tip_update_img_url", "version check").value_or("");
    } catch (const Exception& e) {
        return LogRefused("OnVersionUpdateCheckOK", e);
    }
    onVersionUpdateCheckOkEvent->Invoke(msg, imgUrl);
}

void PavikPluginMsgManager::OnVersionUpdateFailed(const std::string& param) {
    std::string error;
    try {
        // Subscribers get the "error_msg" text taken out of the JSON, not the callback text
        // itself.
        error = TextOf(ParseObject(param, "version check"), "error_msg", "version check").value_or("");
    } catch (const Exception& e) {
        return LogRefused("OnVersionUpdateFailed", e);
    }
    onVersionUpdateFailedEvent->Invoke(error);
}

void PavikPluginMsgManager::OnPostUserInfo(const std::string&) {}
void PavikPluginMsgManager::OnIsShowQuestionnaireResult(const std::string& param) {
    OnIsShowQuestionnaireEvent->Invoke(IsYes(param));
}
void PavikPluginMsgManager::OnQuestionnaireResult(const std::string&) {}
void PavikPluginMsgManager::OnBindAccountViewResult(const std::string& param) {
    OnBindAccountViewEvent->Invoke(IsYes(param));
}
void PavikPluginMsgManager::OnMinorsPlaytimeLimit(const std::string& param) { onMinorsPlaytimeLimitEvent->Invoke(param); }
void PavikPluginMsgManager::OnNoAuthPlaytimeLimit(const std::string& param) { onNoAuthPlaytimeLimitEvent->Invoke(param); }
void PavikPluginMsgManager::OnMinorsCurfewLimit(const std::string& param) { onMinorsCurfewLimitEvent->Invoke(param); }
void PavikPluginMsgManager::OnGetVerificationCodeResult(const std::string& param) {
    OnGetVerificationCodeEvent->Invoke(IsYes(param));
}
void PavikPluginMsgManager::OnLoginByPhoneResult(const std::string& param) { OnLoginByPhoneEvent->Invoke(IsYes(param)); }
void PavikPluginMsgManager::OnRealNameAuthResult(const std::string& param) { OnRealNameAuthEvent->Invoke(IsYes(param)); }
void PavikPluginMsgManager::OnBindUserInfoResult(const std::string& param) { OnBindUserInfoEvent->Invoke(IsYes(param)); }

void PavikPluginMsgManager::OnGetAccountResult(const std::string& param) {
    std::string_view parts[4];
    // The text is expected as id, phone, is_auth and bind type joined by bars: "a|b|1|d" gives id
    // "a", phone "b", is_auth 1 and bind type "d". Fewer than four fields end the call without a
    // log line or an event; fields after the fourth are ignored.
    if (SplitAtBar(param, parts) < 4) return;
    PavikAccountPlayer player;
    if (!JSONNumberText::TryParseInt32(parts[2], player._is_auth)) {
        engine::Log::Info("PavikPluginMsgManager.OnGetAccountResult ignored: is_auth is not a 32-bit integer");
        return;
    }
    // The parts are views into the callback text, so they are copied into strings of their own for
    // the player record.
    player._id = std::string(parts[0]);
    player._phone = std::string(parts[1]);
    player._bind_type = std::string(parts[3]);
    OnGetAccountEvent->Invoke(player._id, player._phone, player._is_auth, player._bind_type);
}

// --- readers --------------------------------------------------------------------------------

PavikPluginMsgManager::ActivityListPtr PavikPluginMsgManager::ReadActivityList(const std::string& param) {
    static constexpr const char* what = "activity list";
    if (param.empty()) return nullptr;
    const JSONObjectPtr root = JSONObjectParser::parseJSONObject(param);
    const JSONObjectPtr result = root ? root->GetField("result") : JSONObjectPtr();
    // A missing "data" means no activities and gives null, but a "data" that is not an array goes
    // on to ListOf and throws.
    if (!Has(result, "data")) return nullptr;
    auto list = std::make_shared<ActivityInfoList>();
    const JSONList& data = ListOf(result, "data", what);
    list->reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const JSONObjectPtr& element = data[i];
        // Only the first element is probed. Without an "id" there, the result is an empty,
        // non-null list; a later element without one makes IntOf throw and the whole answer is
        // refused.
        if (i == 0 && !Has(element, "id")) break;
        ActivityInfo& info = list->emplace_back();
        info._id = IntOf(element, "id", what);
        info._type = TextOf(element, "type", what);
        info._startTime = TextOf(element, "start_time", what);
        info._endTime = TextOf(element, "end_time", what);
        const JSONList& tiers = ListOf(element, "prize_list", what);
        // Sized in advance so that tier j of the answer lands at index j.
        info._prizeInfoList.resize(tiers.size());
        for (size_t j = 0; j < tiers.size(); ++j) {
            const JSONObjectPtr& tier = tiers[j];
            // The same first-element rule as for activities: a first tier without "pz_type" means
            // this activity has no prizes, and the clear removes the entries made by the resize.
            // The activity itself stays in the list.
            if (j == 0 && !Has(tier, "pz_type")) {
                info._prizeInfoList.clear();
                break;
            }
            ActivityPrizeInfo& prize = info._prizeInfoList[j];
            prize._type = IntOf(tier, "pz_type", what);
            prize._textureUrl = UnescapeUrl(TextOf(tier, "pz_url", what).value_or(""));
            prize._pzIdentify = TextOf(tier, "pz_identity", what);
            const JSONList& props = ListOf(tier, "game_prop_list", what);
            prize._prizeList.resize(props.size());
            for (size_t k = 0; k < props.size(); ++k) {
                const JSONObjectPtr& prop = props[k];
                // An empty first prop stands for no props. "pp_num" is only tested for presence
                // here; the quantity stored below comes from "pp_identity".
                if (k == 0 && (!Has(prop, "pp_num") || !Has(prop, "pp_identity"))) {
                    prize._prizeList.clear();
                    break;
                }
                const std::string identity = TextOf(prop, "pp_identity", what).value_or("");
                std::string_view parts[4];
                // An identity with fewer than four fields leaves a default entry at index k, so
                // the props after it keep their positions.
                if (SplitAtBar(identity, parts) <= 3) continue;
                ActivityPrize& item = prize._prizeList[k];
                int32_t id = 0, quality = 0, qty = 0;
                // For "x|12|3|5" the type is "x", the id 12, the quality 3 and the quantity 5. All
                // three numbers are parsed before the item is filled, and a bad one refuses the
                // entire activity list.
                if (!JSONNumberText::TryParseInt32(parts[1], id) || !JSONNumberText::TryParseInt32(parts[2], quality) ||
                    !JSONNumberText::TryParseInt32(parts[3], qty))
                    throw FormatException("activity list: \"pp_identity\" holds a part that is not a 32-bit integer");
                item._type = std::string(parts[0]);
                item._itemOrCharInfoId = id;
                item._quality = quality;
                item._qty = qty;
            }
        }
    }
    return list;
}

std::string PavikPluginMsgManager::ReadActivityRewards(const std::string& param) {
    const JSONObjectPtr root = ParseObject(param, "activity rewards");
    // Looked up without Need because "prizes" is optional; once it is present it must be an array,
    // or ListOf throws.
    const JSONObjectPtr prizes = root->GetField("prizes");
    std::string joined;
    if (!prizes) return joined;
    const JSONList& list = ListOf(root, "prizes", "activity rewards");
    for (size_t i = 0; i < list.size(); ++i) {
        if (!Has(list[i], "pz_identity")) continue;
        // The comma depends on the index, not on what has been joined so far: identities "A" and
        // "C" around an entry without one give "A,C", while a first entry without one followed by
        // "B" gives ",B".
        if (i > 0) joined += ',';
        joined += list[i]->GetField("pz_identity")->str().value_or("");
    }
    return joined;
}

std::string PavikPluginMsgManager::UnescapeUrl(std::string url) {
    // Both passes shrink the text, so each writes over what it has read;
    // the plain runs between backslashes move in one piece.
    size_t w = 0, r = 0;
    // Shared by both passes through its references to w, r and url. The source and target ranges
    // can overlap, hence memmove; while nothing has been removed yet, w equals r and no copy is
    // needed.
    auto moveRunTo = [&](size_t end) {
        if (w != r) std::memmove(url.data() + w, url.data() + r, end - r);
        w += end - r;
        r = end;
    };
    while (r < url.size()) {
        // find gives npos when no backslash is left; the min turns that into the end of the text,
        // so the last run is moved as well.
        moveRunTo(std::min(url.find('\\', r), url.size()));
        if (r == url.size()) break;
        const int32_t unit = UnitAt(url, r);
        if (unit < 0) {
            // Another kind of backslash is kept for the second pass. Only this one character is
            // moved, so an escape that starts right after it is still found.
            url[w++] = url[r++];
            continue;
        }
        r += 6;
        uint32_t code = uint32_t(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int32_t low = UnitAt(url, r);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
                r += 6;
            } else {
                // A high surrogate without its partner becomes the replacement character U+FFFD,
                // as does a lone low one below. The escape that follows is not skipped and gets
                // decoded in its own right.
                code = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            code = 0xFFFD;
        }
        std::string bytes;
        AppendUtf8(bytes, code);
        // Six characters read become at most three bytes, and the twelve of a pair become four, so
        // w cannot overtake r and overwrite unread text.
        for (char c : bytes) url[w++] = c;
    }
    url.resize(w);
    w = r = 0;
    while (r < url.size()) {
        moveRunTo(std::min(url.find('\\', r), url.size()));
        if (r == url.size()) break;
        if (r + 1 < url.size()) ++r;  // the escape backslash goes, its character stays
        // The character after a dropped backslash is copied at once and not examined, so a doubled
        // backslash leaves a single one, and "a\/b" becomes "a/b".
        url[w++] = url[r++];
    }
    url.resize(w);
    return url;
}
