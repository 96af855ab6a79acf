#include "engine/android/AndroidStandIns.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/app/Application.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/random/Random.h"

namespace engine {

namespace {

// Builds the exception and leaves the throw to the caller, so the end of a path stays visible
// there. It serves both an unknown method and a wrong argument count, as Java looks a method up by
// both.
AndroidJavaException NoSuchMethod(const AndroidCall& call) {
    return AndroidJavaException("java.lang.NoSuchMethodError: " + call.className + "." + call.method + " with " +
                                std::to_string(call.args.size()) + " arguments");
}

// The index counts from 0, so a bad second argument reads "argument 1 must be an int". The message
// gives the position and the wanted kind but never the value, which may be a secret.
AndroidJavaException IllegalArgument(const AndroidCall& call, size_t index, const char* wanted) {
    return AndroidJavaException("java.lang.IllegalArgumentException: " + call.className + "." + call.method +
                                " argument " + std::to_string(index) + " must be " + wanted);
}

// Must run before an argument is read by index: the readers below use at(), which throws
// std::out_of_range rather than a Java exception when the call is too short.
void RequireCount(const AndroidCall& call, size_t count) {
    if (call.args.size() != count) throw NoSuchMethod(call);
}

// Accepts a string or a JavaSecret, and reads Java's null as an empty text. A caller that needs a
// real value has to test for empty itself, as Flurry's init does with its key.
std::string Text(const AndroidCall& call, size_t index) {
    if (auto text = JavaTextArg(call.args.at(index))) return *text;
    if (std::holds_alternative<JavaNull>(call.args.at(index))) return std::string();
    throw IllegalArgument(call, index, "a String");
}

// Takes only the int32_t alternative: an int64_t, a bool or a float is refused, not converted.
// Some callers drop the result and use the call purely as a check of the argument's kind.
int32_t Int(const AndroidCall& call, size_t index) {
    if (const auto* i = std::get_if<int32_t>(&call.args.at(index))) return *i;
    throw IllegalArgument(call, index, "an int");
}

// Tests that the argument is an object handle; the handle's class is not compared. JavaNull, which
// CurrentActivity answers when the activity was removed, ends here as a NullPointerException.
void RequireActivity(const AndroidCall& call, size_t index) {
    if (!std::holds_alternative<JavaObjectRef>(call.args.at(index)))
        throw AndroidJavaException("java.lang.NullPointerException: " + call.className + "." + call.method +
                                   " needs an activity");
}

// Sends a callback at the frame start after `frames` more frames: each frame
// start hands it on once more until its delay is spent.
void SendLater(uint64_t epoch, std::string receiver, std::string callback, std::string text, int frames) {
    // SendToGame itself waits for the next frame start, so the delay comes on top of that. With
    // frames = 2 the call is posted twice, with 1 and then 0 left, and only then sent. The epoch
    // is carried along unchanged, so the callback stays tied to the Application it was first sent
    // for.
    if (frames <= 0) return AndroidBridge::SendToGame(epoch, receiver, callback, text);
    MainThreadQueue::Post(epoch, [=] { SendLater(epoch, receiver, callback, text, frames - 1); });
}

bool Flag(const AndroidCall& call, size_t index) {
    if (const auto* b = std::get_if<bool>(&call.args.at(index))) return *b;
    throw IllegalArgument(call, index, "a boolean");
}

template <class T, class... Args>
std::shared_ptr<T> InstallOn(std::initializer_list<const char*> classNames, Args&&... args) {
    // One object is shared by all the names, so calls to different Java classes change the same
    // state. The bridge holds shared ownership, and the returned pointer lets a test script and
    // inspect the same object.
    std::shared_ptr<T> standIn(new T(std::forward<Args>(args)...));
    for (const char* name : classNames) AndroidBridge::Install(name, standIn);
    return standIn;
}

}  // namespace

// --- Flurry ------------------------------------------------------------------

std::shared_ptr<FlurryAgentStandIn> FlurryAgentStandIn::Install() {
    return InstallOn<FlurryAgentStandIn>({ClassName});
}

JavaValue FlurryAgentStandIn::OnCall(const AndroidCall& call) {
    // Held for the whole call, so its checks and changes are one step for other threads. The guard
    // also releases it when a check throws.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (call.method == "init") {
        RequireCount(call, 2);
        RequireActivity(call, 0);
        // A null key reads as empty and is refused here too, which leaves m_Inited as it was.
        if (Text(call, 1).empty()) throw IllegalArgument(call, 1, "a non-empty API key");
        m_Inited = true;
        return JavaNull{};
    }
    if (call.method == "onStartSession" || call.method == "onEndSession") {
        RequireCount(call, 1);
        // Session calls before init are ignored without an error, so a session has to be started
        // after init to count.
        if (!m_Inited) return JavaNull{};
        const bool start = call.method == "onStartSession";
        // Only a change from no session to a session counts. Start, start, end, start gives
        // m_Sessions = 2, because the second start finds the session already active.
        if (start && !m_Session) ++m_Sessions;
        m_Session = start;
        return JavaNull{};
    }
    if (call.method == "logEvent") {
        // Two forms exist: the event name alone, or the name, a map and one more argument. That
        // last argument counts towards the form but its kind is not checked.
        if (call.args.size() != 1 && call.args.size() != 3) throw NoSuchMethod(call);
        Event event{Text(call, 0), {}};
        if (call.args.size() == 3) {
            const auto* map = std::get_if<JavaStringMap>(&call.args[1]);
            if (map == nullptr) throw IllegalArgument(call, 1, "a Map");
            event.parameters = map->pairs;
        }
        // Comes after the argument checks, so a malformed event throws even before init. A
        // well-formed one is then counted as refused and answered with Failed, and never reaches
        // m_Events.
        if (!m_Inited) {
            ++m_Refused;
            return std::string(Failed);
        }
        m_Events.push_back(std::move(event));
        return std::string(Recorded);
    }
    throw NoSuchMethod(call);
}

// The getters lock too, since calls may arrive on other threads, and they return copies, so the
// result stays valid while more calls come in.
bool FlurryAgentStandIn::inited() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Inited;
}
bool FlurryAgentStandIn::sessionActive() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Session;
}
int FlurryAgentStandIn::sessionsStarted() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Sessions;
}
std::vector<FlurryAgentStandIn::Event> FlurryAgentStandIn::events() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Events;
}
int FlurryAgentStandIn::refusedEvents() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Refused;
}

// --- Trak ----------------------------------------------------------------------

std::shared_ptr<TrakStandIn> TrakStandIn::Install() { return InstallOn<TrakStandIn>({ClassName}); }

JavaValue TrakStandIn::OnCall(const AndroidCall& call) {
    // The integer flows and their argument counts; customEventFlow takes four texts.
    static const std::pair<const char*, size_t> integerFlows[] = {
        {"moneyflow", 7}, {"itemflow", 6}, {"roundflow", 7}, {"playerExpFlow", 5}};
    // Builds one line per call, the method, a space and the arguments joined by commas:
    // playerExpFlow with 1 to 5 becomes "playerExpFlow 1,2,3,4,5".
    std::string line = call.method + " ";
    if (call.method == "customEventFlow") {
        RequireCount(call, 4);
        for (size_t i = 0; i < 4; ++i) line += (i ? "," : "") + Text(call, i);
    } else {
        bool known = false;
        for (const auto& [name, count] : integerFlows) {
            if (call.method != name) continue;
            known = true;
            // The count is checked before the loops index into the arguments. Names in the table
            // are unique, so at most one row adds to the line.
            RequireCount(call, count);
            // moneyflow ends with its extra text; every other argument is an int.
            const size_t ints = call.method == "moneyflow" ? count - 1 : count;
            for (size_t i = 0; i < ints; ++i) line += (i ? "," : "") + std::to_string(Int(call, i));
            if (ints < count) line += "," + Text(call, count - 1);
        }
        if (!known) throw NoSuchMethod(call);
    }
    // Locked only now, because the line is built from the call and a constant table. A call that
    // throws above therefore leaves no partial line in m_Flows.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Flows.push_back(std::move(line));
    return JavaNull{};
}

std::vector<std::string> TrakStandIn::flows() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Flows;
}

// --- TalkingData ------------------------------------------------------------------

std::shared_ptr<TalkingDataStandIn> TalkingDataStandIn::Install(std::string deviceId) {
    // The three Java classes share one object, so their calls land in one state; OnCall tells them
    // apart by call.className.
    return InstallOn<TalkingDataStandIn>({AnalyticsClassName, AccountClassName, CurrencyClassName},
                                         std::move(deviceId));
}

JavaValue TalkingDataStandIn::OnCall(const AndroidCall& call) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A method that does not belong to the matched class falls out of its branch to the throw at
    // the end, so a right method name on the wrong class is refused as well.
    if (call.className == AnalyticsClassName) {
        if (call.method == "onStart") {
            RequireCount(call, 3);
            RequireActivity(call, 0);
            m_AppId = Text(call, 1);
            m_Channel = Text(call, 2);
            if (m_AppId.empty()) throw IllegalArgument(call, 1, "an application id");
            m_Started = true;
            return JavaNull{};
        }
        if (call.method == "getDeviceId") {
            RequireCount(call, 1);
            RequireActivity(call, 0);
            return m_DeviceId;
        }
        if (call.method == "onEnd") {
            RequireCount(call, 1);
            m_Started = false;
            return JavaNull{};
        }
    } else if (call.className == AccountClassName && call.method == "setAccount") {
        RequireCount(call, 1);
        m_Account = Text(call, 0);
        // Every setAccount answers a new handle, while only the latest account text is kept.
        return AndroidBridge::NewObject(AccountClassName);
    } else if (call.className == CurrencyClassName) {
        if (call.method == "onChargeRequest") {
            RequireCount(call, 6);
            // Only the order id is kept; the other five arguments are counted but not read.
            m_Requested.insert(Text(call, 0));
            return JavaNull{};
        }
        if (call.method == "onChargeSuccess") {
            RequireCount(call, 1);
            const std::string order = Text(call, 0);
            // A success is valid once per request, because erase takes the order out. Request A,
            // success A, success A gives one entry in m_Paid and one refusal; a success without a
            // request is refused at once.
            if (m_Requested.erase(order) == 0)
                ++m_Refused;
            else
                m_Paid.push_back(order);
            return JavaNull{};
        }
    }
    throw NoSuchMethod(call);
}

bool TalkingDataStandIn::started() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Started;
}
std::string TalkingDataStandIn::appId() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AppId;
}
std::string TalkingDataStandIn::channel() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Channel;
}
std::string TalkingDataStandIn::account() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Account;
}
std::vector<std::string> TalkingDataStandIn::paidOrders() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Paid;
}
int TalkingDataStandIn::refusedSuccesses() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Refused;
}

// --- device id -------------------------------------------------------------------------

std::shared_ptr<DeviceIdStandIn> DeviceIdStandIn::Install() { return InstallOn<DeviceIdStandIn>({ClassName}); }

JavaValue DeviceIdStandIn::OnCall(const AndroidCall& call) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A target id of 0 marks a static call, and instance is the only one accepted. A constructor
    // call has a target, so it goes on to the instance methods and is refused there.
    if (call.target.id == 0) {
        if (call.method != "instance") throw NoSuchMethod(call);
        RequireCount(call, 0);
        ++m_Fetches;
        // The object is made on the first fetch and the same handle is answered afterwards, as a
        // singleton would do; m_Fetches still counts each fetch.
        if (m_Object.id == 0) m_Object = AndroidBridge::NewObject(ClassName);
        return m_Object;
    }
    if (call.method == "init") {
        RequireCount(call, 1);
        // The value is not used; the call only refuses an argument that is not an int.
        Int(call, 0);
        m_Inited = true;
        return JavaNull{};
    }
    if (call.method == "getDeviceId") {
        RequireCount(call, 0);
        // An empty m_DeviceId means none was made yet. Once made it is kept, so later calls answer
        // the same id whichever thread asks. No init is needed first.
        if (m_DeviceId.empty()) {
            // engine::Random is the main thread's: asked first elsewhere, the
            // digits come from a generator of a fixed seed (the standard
            // fixes mt19937's output), so that run is reproducible too.
            int high = 0, low = 0;
            if (MainThread::IsCurrent() && Application::CurrentEpoch() != 0) {
                high = Random::Range(0, 1 << 24);
                low = Random::Range(0, 1 << 24);
            } else {
                std::mt19937 offMain(0x5eedu);
                // The mask keeps 24 bits, which fit six hex digits.
                high = static_cast<int>(offMain() & 0xFFFFFFu);
                low = static_cast<int>(offMain() & 0xFFFFFFu);
            }
            char digits[16];
            // Zero padding keeps both halves at six digits: high = 255 and low = 1 give
            // 0000ff000001, where unpadded output would run together as ff1.
            std::snprintf(digits, sizeof digits, "%06x%06x", high, low);
            m_DeviceId = std::string("devid-") + digits;
        }
        return m_DeviceId;
    }
    throw NoSuchMethod(call);
}

int DeviceIdStandIn::instanceFetches() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Fetches;
}
bool DeviceIdStandIn::inited() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Inited;
}

// --- clipboard ----------------------------------------------------------------------------

std::shared_ptr<ClipboardStandIn> ClipboardStandIn::Install() { return InstallOn<ClipboardStandIn>({ClassName}); }

JavaValue ClipboardStandIn::OnCall(const AndroidCall& call) {
    // The constructor touches no state, so it needs neither the lock nor the UI thread; the object
    // may be made anywhere and used on the UI thread later.
    if (call.method == JavaConstructor) {
        RequireCount(call, 0);
        return JavaNull{};
    }
    if (call.target.id == 0 || (call.method != "copyTextToClipboard" && call.method != "getTextFromClipboard"))
        throw NoSuchMethod(call);
    // The two clipboard methods work only on the activity's UI thread, so callers go through
    // RunOnUiThread or RunOnUiThreadAndWait. This is tested before the arguments, so a wrong
    // thread is reported first.
    if (!AndroidBridge::IsUiThread())
        throw AndroidJavaException("android.view.ViewRootImpl$CalledFromWrongThreadException: " + call.method +
                                   " called off the UI thread");
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (call.method == "copyTextToClipboard") {
        RequireCount(call, 2);
        RequireActivity(call, 0);
        // A null text reads as empty, so copying null clears the stored text and still counts as a
        // copy.
        m_Text = Text(call, 1);
        ++m_Copies;
        return true;
    }
    RequireCount(call, 1);
    RequireActivity(call, 0);
    return m_Text;
}

std::string ClipboardStandIn::text() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Text;
}
int ClipboardStandIn::copies() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Copies;
}

// --- installed apps --------------------------------------------------------------------------

std::shared_ptr<AppInstalledStandIn> AppInstalledStandIn::Install(std::set<std::string> packages) {
    return InstallOn<AppInstalledStandIn>({ClassName}, std::move(packages));
}

JavaValue AppInstalledStandIn::OnCall(const AndroidCall& call) {
    if (call.method != "isAppInstalled" || call.target.id != 0) throw NoSuchMethod(call);
    RequireCount(call, 2);
    RequireActivity(call, 0);
    const std::string package = Text(call, 1);
    // Guards the package set against Add, which may change it while another thread asks. The
    // arguments belong to the call and are read before locking.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Packages.count(package) != 0;
}

void AppInstalledStandIn::Add(const std::string& package) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Packages.insert(package);
}

// --- publisher SDK ---------------------------------------------------------------------------

std::shared_ptr<PavikSdkStandIn> PavikSdkStandIn::Install() { return InstallOn<PavikSdkStandIn>({ClassName}); }

// Maps a method to the callback that carries its answer. An empty result means the method has
// none, and OnCall then answers JavaNull without sending anything.
std::string PavikSdkStandIn::CallbackOf(std::string_view method) {
    static const std::pair<const char*, const char*> callbacks[] = {
        {"init", "OnInitOK"},
        {"getActivityList", "OnActivityList"},
        {"reportUserGameData", "OnReportUserGameDataOK"},
        {"versionUpdateCheck", "OnVersionUpdateCheckOK"},
        {"postUserInfo", "OnPostUserInfo"},
        {"isShowQuestionnaireView", "OnIsShowQuestionnaireResult"},
        {"showQuestionnaireView", "OnQuestionnaireResult"},
        {"showBindAccountView", "OnBindAccountViewResult"},
        {"getVerificationCode", "OnGetVerificationCodeResult"},
        {"loginByPhone", "OnLoginByPhoneResult"},
        {"realNameAuth", "OnRealNameAuthResult"},
        {"bindUserInfo", "OnBindUserInfoResult"},
        {"getAccount", "OnGetAccountResult"},
    };
    for (const auto& [name, callback] : callbacks)
        if (method == name) return callback;
    return std::string();
}

JavaValue PavikSdkStandIn::OnCall(const AndroidCall& call) {
    // Argument counts of the instance methods; every argument is checked by kind below.
    static const std::pair<const char*, size_t> arities[] = {
        {"init", 2}, {"login", 0}, {"getChannelId", 0}, {"getVersionCode", 0}, {"getActivityList", 0},
        {"showActivityView", 1}, {"reportUserGameData", 2}, {"versionUpdateCheck", 0}, {"updateVersion", 0},
        {"postUserInfo", 4}, {"startBbsSdkMain", 1}, {"isSupportChannel", 1}, {"isShowQuestionnaireView", 0},
        {"showQuestionnaireView", 5}, {"showBindAccountView", 0}, {"getVerificationCode", 1}, {"loginByPhone", 2},
        {"realNameAuth", 2}, {"bindUserInfo", 1}, {"getAccount", 0}, {"getIsRealNameAuth", 0}, {"getSimCardType", 0},
    };
    // A unique_lock, not a lock_guard, because the lock has to be given up part way, before the
    // callbacks are sent.
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (call.target.id == 0) {
        if (call.method != "instance") throw NoSuchMethod(call);
        RequireCount(call, 0);
        // Counted before the scripted failure is thrown, so instanceFetches includes the failed
        // attempts.
        ++m_Fetches;
        if (!m_InstanceFailure.empty()) throw AndroidJavaException(m_InstanceFailure);
        if (m_Object.id == 0) m_Object = AndroidBridge::NewObject(ClassName);
        return m_Object;
    }
    bool known = false;
    for (const auto& [name, count] : arities) {
        if (call.method != name) continue;
        known = true;
        RequireCount(call, count);
    }
    if (!known) throw NoSuchMethod(call);
    // Kinds: the integers, the flag, and texts everywhere else.
    if (call.method == "init" || call.method == "bindUserInfo" || call.method == "showActivityView") {
        // The last argument is the integer: index 1 for init, index 0 for the two methods with one
        // argument. The text that init takes first is checked where the receiver is read below.
        Int(call, call.args.size() - 1);
    } else if (call.method == "postUserInfo") {
        Int(call, 0);
        Text(call, 1);
        Int(call, 2);
        Int(call, 3);
    } else if (call.method == "startBbsSdkMain") {
        if (!std::holds_alternative<bool>(call.args[0])) throw IllegalArgument(call, 0, "a boolean");
    } else {
        // Methods without arguments pass straight through. Null is accepted as a text, so only
        // values of another kind are refused.
        for (size_t i = 0; i < call.args.size(); ++i) Text(call, i);
    }
    // Comes before the scripted answers, so the receiver is stored and the init counted even when
    // init is scripted to return a value or to stay silent.
    if (call.method == "init") {
        m_Receiver = Text(call, 0);
        ++m_Inits;
    }
    // A scripted value wins over the callback: a method given one through SetValue returns it and
    // sends nothing.
    if (auto value = m_Values.find(call.method); value != m_Values.end()) return value->second;
    const std::string callback = CallbackOf(call.method);
    if (callback.empty()) return JavaNull{};
    Answer answer;
    if (auto scripted = m_Answers.find(call.method); scripted != m_Answers.end()) answer = scripted->second;
    // Copied while the lock is held, like the answer above, so a setter on another thread cannot
    // change them between the unlock and the sends.
    const std::string userId = m_UserId;
    lock.unlock();
    // Silence covers the whole answer: a silent init does not send OnUserLogin either.
    if (answer.silent) return JavaNull{};
    Send(answer.callback.empty() ? callback : answer.callback, answer.text, answer.delayFrames);
    // With a user id set, init also reports a login, sent after init's own callback and with the
    // same delay.
    if (call.method == "init" && !userId.empty()) Send("OnUserLogin", userId, answer.delayFrames);
    return JavaNull{};
}

void PavikSdkStandIn::Send(const std::string& callback, const std::string& text, int delayFrames) {
    std::string receiver;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        receiver = m_Receiver;
    }
    // Without a receiver, which only a call to init provides, there is nobody to address and the
    // callback is dropped.
    if (receiver.empty()) return;
    // The epoch and the receiver are fixed now, not at delivery: a later init does not redirect a
    // callback that is still waiting, and one whose Application ends meanwhile is dropped.
    SendLater(Application::CurrentEpoch(), std::move(receiver), callback, text, delayFrames);
}

void PavikSdkStandIn::SetAnswer(const std::string& method, Answer answer) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answers[method] = std::move(answer);
}
void PavikSdkStandIn::SetValue(const std::string& method, JavaValue value) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values[method] = std::move(value);
}
void PavikSdkStandIn::SetUserId(std::string userId) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_UserId = std::move(userId);
}
// Makes later instance calls throw this message; an empty message ends that. A handle fetched
// earlier keeps working, since only the static call looks at it.
void PavikSdkStandIn::FailInstance(std::string message) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_InstanceFailure = std::move(message);
}
// Sends a callback that no call asked for. It takes the same path as the answers, so it too is
// dropped until init has named a receiver.
void PavikSdkStandIn::Notify(const std::string& callback, const std::string& text, int delayFrames) {
    Send(callback, text, delayFrames);
}
int PavikSdkStandIn::instanceFetches() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Fetches;
}
int PavikSdkStandIn::inits() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Inits;
}
std::string PavikSdkStandIn::receiver() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Receiver;
}

// --- advert plug-ins ---------------------------------------------------------------------------

JavaValue AdvertPluginStandIn::OnCall(const AndroidCall& call) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Handles what the advert classes share, the singleton and init, and leaves the other instance
    // methods to the subclass's OnMethod.
    if (call.target.id == 0) {
        if (call.method != "instance") throw NoSuchMethod(call);
        RequireCount(call, 0);
        ++m_Fetches;
        m_Journal.push_back("instance");
        if (m_Object.id == 0) m_Object = AndroidBridge::NewObject(m_ClassName);
        return m_Object;
    }
    if (call.method == "init") {
        RequireCount(call, 3);
        Text(call, 0);  // the application key: checked, never kept
        const std::string receiver = Text(call, 1);
        Int(call, 2);
        // Stored only after all three arguments passed their checks, so a refused init keeps the
        // earlier receiver and adds nothing to the journal.
        m_Receiver = receiver;
        m_Journal.push_back("init " + receiver);
        // Send locks m_Mutex again and std::mutex is not recursive, so sending with the lock held
        // would deadlock.
        lock.unlock();
        Send(m_InitCallback, std::string());
        return JavaNull{};
    }
    // The lock is still held and goes along by reference, so OnMethod can work on the state at
    // once and release it before it sends.
    return OnMethod(call, lock);
}

void AdvertPluginStandIn::Send(const std::string& callback, const std::string& text, int frames) {
    std::string receiver;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);  // callers send with the mutex released
        receiver = m_Receiver;
    }
    if (receiver.empty()) return;
    SendLater(Application::CurrentEpoch(), std::move(receiver), callback, text, frames);
}

int AdvertPluginStandIn::instanceFetches() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Fetches;
}
std::string AdvertPluginStandIn::receiver() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Receiver;
}
std::vector<std::string> AdvertPluginStandIn::journal() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Journal;
}

std::shared_ptr<TarvoPromotionStandIn> TarvoPromotionStandIn::Install() {
    return InstallOn<TarvoPromotionStandIn>({ClassName});
}

// Entered with the lock held. A branch that sends must unlock first; the others return with it
// held, and the caller's unique_lock releases it only if it is still owned.
JavaValue TarvoPromotionStandIn::OnMethod(const AndroidCall& call, std::unique_lock<std::mutex>& lock) {
    if (call.method == "onDestroy") {
        RequireCount(call, 0);
        Journal("onDestroy");
        return JavaNull{};
    }
    if (call.method == "onApplicationPause") {
        RequireCount(call, 1);
        Journal(std::string("onApplicationPause ") + (Flag(call, 0) ? "true" : "false"));
        return JavaNull{};
    }
    if (call.method == "preloadPromotionAd") {
        RequireCount(call, 2);
        const std::string id = Text(call, 0);
        // Checks the argument's kind only; the flag has no effect on the result.
        Flag(call, 1);
        Journal("preloadPromotionAd " + id);
        // The outcome is settled under the lock and kept in a local, because it is still needed
        // after the unlock. A failing preload does not take away a placement loaded earlier.
        const bool fails = m_Failing.count(id) != 0;
        if (!fails) m_Loaded.insert(id);
        lock.unlock();
        Send(fails ? "OnPromotionAdFailed" : "OnPromotionAdOk", id);
        return JavaNull{};
    }
    if (call.method == "showCachedPromotionAd" || call.method == "activatePromotionAd") {
        RequireCount(call, 1);
        const std::string id = Text(call, 0);
        Journal(call.method + " " + id);
        // A show counts only for a loaded placement, and showing does not unload it: one preload
        // and two shows give 2. Showing an unloaded one, or activating, only adds to the journal.
        if (call.method == "showCachedPromotionAd" && m_Loaded.count(id)) ++m_Shown[id];
        return JavaNull{};
    }
    throw NoSuchMethod(call);
}

// Affects preloads from now on; a placement that is already loaded can still be shown.
void TarvoPromotionStandIn::FailPreload(const std::string& placement) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Failing.insert(placement);
}
int TarvoPromotionStandIn::shown(const std::string& placement) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Looks up with find, since operator[] would add an entry and is not allowed in a const
    // method. A placement never shown gives 0.
    auto it = m_Shown.find(placement);
    return it == m_Shown.end() ? 0 : it->second;
}

std::shared_ptr<TarvoMobStandIn> TarvoMobStandIn::Install() { return InstallOn<TarvoMobStandIn>({ClassName}); }

// Takes no lock, so callers must hold m_Mutex. A placement is ready when it is in the list and not
// marked otherwise: with blocks a and b, and b marked, only a is ready.
bool TarvoMobStandIn::Ready(const std::string& placement) const {
    return std::find(m_Blocks.begin(), m_Blocks.end(), placement) != m_Blocks.end() && !m_NotReady.count(placement);
}

JavaValue TarvoMobStandIn::OnMethod(const AndroidCall& call, std::unique_lock<std::mutex>& lock) {
    if (call.method == "onApplicationPause") {
        RequireCount(call, 1);
        Journal(std::string("onApplicationPause ") + (Flag(call, 0) ? "true" : "false"));
        return JavaNull{};
    }
    // The remaining methods all take one text, so it is checked once here for all of them.
    RequireCount(call, 1);
    const std::string arg = Text(call, 0);
    if (call.method == "initVideoBlockIds") {
        Journal("initVideoBlockIds " + arg);
        // A new list replaces the old one. Marks set by SetReady and FailVideo are kept, so they
        // can be set before the list arrives.
        m_Blocks.clear();
        for (size_t start = 0;;) {
            const size_t end = arg.find(';', start);
            // For the last piece end is npos, and the huge length is cut at the end of the text.
            // After a trailing separator start equals the size, which substr allows and answers
            // with an empty text.
            const std::string id = arg.substr(start, end - start);
            // Empty pieces are skipped: "a;;b;" gives a and b, and an empty argument leaves no
            // blocks.
            if (!id.empty()) m_Blocks.push_back(id);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return JavaNull{};
    }
    if (call.method == "isVideoBlockIdReady") {
        Journal("isVideoBlockIdReady " + arg);
        return Ready(arg);
    }
    if (call.method == "showAd") {
        Journal("showAd " + arg);
        // Counts without asking Ready, which applies to video placements only.
        ++m_Ads[arg];
        return JavaNull{};
    }
    if (call.method == "showVideo") {
        Journal("showVideo " + arg);
        const bool ready = Ready(arg);
        const bool fails = m_Failing.count(arg) != 0;
        // Counted under the lock before any callback goes out, so a test that sees onVideoReward
        // already finds the new count.
        if (ready && !fails) ++m_Rewarded[arg];
        lock.unlock();
        // Not ready outranks a scripted failure: such a video never starts, so only
        // onVideoPlayFailed is sent. A scripted failure comes after the start, and a full run
        // sends start, reward and close in that order.
        if (!ready) {
            Send("onVideoPlayFailed", arg);
        } else if (fails) {
            Send("onVideoStarted", arg);
            Send("onVideoPlayFailed", arg);
        } else {
            Send("onVideoStarted", arg);
            Send("onVideoReward", arg);
            Send("onVideoAdClose", arg);
        }
        return JavaNull{};
    }
    throw NoSuchMethod(call);
}

// Passing true only removes the mark, so a placement missing from the block list stays not ready.
void TarvoMobStandIn::SetReady(const std::string& placement, bool ready) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (ready)
        m_NotReady.erase(placement);
    else
        m_NotReady.insert(placement);
}
// Makes later showVideo calls fail after their start, or ends that. Readiness is not changed, so
// isVideoBlockIdReady still answers true for a listed placement.
void TarvoMobStandIn::FailVideo(const std::string& placement, bool fail) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (fail)
        m_Failing.insert(placement);
    else
        m_Failing.erase(placement);
}
std::vector<std::string> TarvoMobStandIn::videoBlockIds() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Blocks;
}
int TarvoMobStandIn::adsShown(const std::string& placement) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Ads.find(placement);
    return it == m_Ads.end() ? 0 : it->second;
}
// Counts videos that ran to their reward; those that were not ready or failed are left out.
int TarvoMobStandIn::videosRewarded(const std::string& placement) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Rewarded.find(placement);
    return it == m_Rewarded.end() ? 0 : it->second;
}

}  // namespace engine
