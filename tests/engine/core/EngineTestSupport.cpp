/*
 * Implements the recording helpers shared by the engine tests. Recorder components append
 * "label:callback" lines to one list and then run an optional hook, and RecordOnly narrows what is
 * written to the list. The scene source and MakeRecorded create objects that already carry
 * recorders. The lists are shared by the whole test program, so the EngineTest fixture empties
 * them around each test.
 */
#include "EngineTestSupport.h"

#include <algorithm>

namespace enginetest {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string>& RecordOnly() {
    static std::vector<std::string> only;
    return only;
}

std::vector<std::string> CallsWith(const std::string& fragment) {
    std::vector<std::string> out;
    for (const auto& c : Calls())
        if (c.find(fragment) != std::string::npos) out.push_back(c);
    return out;
}

namespace {
// Holds each Recorder from its constructor to its destructor, without owning it.
std::vector<Recorder*>& LiveRecorders() {
    static std::vector<Recorder*> live;
    return live;
}
}  // namespace

Recorder::Recorder() { LiveRecorders().push_back(this); }

Recorder::~Recorder() { std::erase(LiveRecorders(), this); }

// The fixture's destructor calls this before its Application member is destroyed, so callbacks
// during that teardown cannot run hooks whose captured locals are gone.
void Recorder::ClearAllHooks() {
    for (Recorder* r : LiveRecorders()) r->hook = nullptr;
}

// An object "Unit" with the id "x" gives "Unit.x". A recorder without a game object is labelled
// "?".
std::string Recorder::Label() const {
    std::string base = gameObject() ? gameObject()->GetName() : "?";
    return id.empty() ? base : base + "." + id;
}

void Recorder::Record(const std::string& callback) {
    const auto& only = RecordOnly();
    // The filter decides only what is written down; the hook below runs for filtered callbacks
    // too.
    if (only.empty() || std::find(only.begin(), only.end(), callback) != only.end())
        Calls().push_back(Label() + ":" + callback);
    // A copy: the hook may replace or clear itself while it runs.
    if (auto h = hook) h(*this, callback);
}

BD_REGISTER_TYPE(Callee)

void Callee::Reflect(engine::TypeBuilder<Callee>& type) {
    // "Both" and "Blink" are each registered twice with different parameters, so one name has two
    // candidates in a call by name.
    type.Base<engine::Component>()
        .Method("Ping", &Callee::Ping)
        .Method("PingInt", &Callee::PingInt)
        .Method("PingText", &Callee::PingText)
        .Method("Both", &Callee::Both)
        .Method("Both", &Callee::BothFloat)
        .Method("Fail", &Callee::Fail)
        .Method("Blink", &Callee::Blink)
        .Method("Blink", &Callee::BlinkText);
}

engine::Routine Callee::Blink() {
    Record("Blink()");
    co_yield nullptr;
    Record("Blink() resumed");
}

// The text is taken by value because the routine uses it again after its pause, when a caller's
// string may be gone.
engine::Routine Callee::BlinkText(std::string v) {
    Record("Blink(" + v + ")");
    co_yield nullptr;
    Record("Blink(" + v + ") resumed");
}

// An unknown name sets `error` and leaves the builder untouched; otherwise the stored function's
// own result is returned.
bool MemorySceneSource::Build(const std::string& name, engine::SceneBuilder& builder, std::string& error) {
    auto it = scenes.find(name);
    if (it == scenes.end()) {
        error = "no scene named '" + name + "'";
        return false;
    }
    return it->second(builder, error);
}

void MemorySceneSource::AddRecordedScene(const std::string& name, std::vector<std::string> rootNames) {
    // Captures the names by copy, as the function runs later, when the scene is built. A scene
    // already stored under this name is replaced.
    scenes[name] = [rootNames](engine::SceneBuilder& b, std::string&) {
        for (const auto& n : rootNames) b.AddComponent<Recorder>(b.CreateObject(n));
        return true;
    };
}

Recorder* EngineTest::MakeRecorded(const std::string& name, engine::Transform* parent, bool activate,
                                   std::function<void(Recorder&, const std::string&)> hook) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->hook = std::move(hook);
    // Activation can run callbacks at once, so the hook may act before this function returns.
    if (activate) go->SetActive(true);
    return r;
}

}  // namespace enginetest
