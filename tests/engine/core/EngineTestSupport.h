#pragma once
// Shared pieces of the engine tests: a fresh Application per test and a
// component that records every callback it gets into one shared list, so a
// test compares whole sequences.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/EngineModule.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/object/Transform.h"

namespace enginetest {

// Every recorded callback, as "label:Callback".
std::vector<std::string>& Calls();
// Only callbacks named here are recorded (empty: all).
std::vector<std::string>& RecordOnly();
// The recorded lines that contain `fragment`.
std::vector<std::string> CallsWith(const std::string& fragment);

class Recorder : public engine::Component {
public:
    std::string id;  // appended to the object's name in the label ("Obj.id")
    // Called after each recorded callback with the callback's name.
    std::function<void(Recorder&, const std::string&)> hook;

    Recorder();
    ~Recorder() override;
    std::string Label() const;
    // Drops every recorder's hook (they capture test locals).
    static void ClearAllHooks();
    void OnCreated() override { Record("OnCreated"); }
    void OnEnabled() override { Record("OnEnabled"); }
    void OnStarted() override { Record("OnStarted"); }
    void OnPhysicsStep() override { Record("OnPhysicsStep"); }
    void OnFrame() override { Record("OnFrame"); }
    void OnLateFrame() override { Record("OnLateFrame"); }
    void OnDisabled() override { Record("OnDisabled"); }
    void OnDestroyed() override { Record("OnDestroyed"); }
    void OnAppQuit() override { Record("OnAppQuit"); }
    void OnAppPause(bool paused) override { Record(paused ? "OnAppPause(true)" : "OnAppPause(false)"); }

    void Record(const std::string& callback);
};

// A recorder of another class order.
template <int Order>
class OrderedRecorder : public Recorder {
public:
    int ClassOrder() const override { return Order; }
};

// A recorder whose methods are registered for calls by name; each call
// records "label:Name(argument)".
class Callee : public Recorder {
    BD_REFLECT_OBJECT(Callee)
public:
    void Ping() { Record("Ping()"); }
    void PingInt(int v) { Record("PingInt(" + std::to_string(v) + ")"); }
    void PingText(std::string v) { Record("PingText(" + v + ")"); }
    void Both() { Record("Both()"); }
    void BothFloat(float v) { Record("Both(" + std::to_string(static_cast<int>(v * 10)) + "/10)"); }
    void Fail() { throw std::runtime_error("method failed"); }
    // Routines: record their first step, then their resume a frame later.
    engine::Routine Blink();
    engine::Routine BlinkText(std::string v);
};

// A module at `Order` that records each hook as "Name:Hook" (Name is the
// order's name) and then calls `hook` with the hook's name. One type per
// order, as an Application holds one module of each.
template <engine::ModuleOrder Order>
class RecordingModule : public engine::EngineModule {
public:
    std::function<void(const std::string&)> hook;  // called after each recorded hook

    RecordingModule() : EngineModule(Order) {}
    void OnFrameStart() override { Record("OnFrameStart"); }
    void OnPhysicsStep() override { Record("OnPhysicsStep"); }
    void OnSceneLoaded(engine::Scene, engine::LoadSceneMode) override { Record("OnSceneLoaded"); }
    void OnBeforeLateFrame() override { Record("OnBeforeLateFrame"); }
    void OnAfterLateFrame() override { Record("OnAfterLateFrame"); }
    void OnEndOfFrame() override { Record("OnEndOfFrame"); }

private:
    void Record(const std::string& position) {
        if (RecordOnly().empty() || std::find(RecordOnly().begin(), RecordOnly().end(), position) != RecordOnly().end())
            Calls().push_back(std::string(engine::ModuleOrderName(Order)) + ":" + position);
        if (auto h = hook) h(position);  // a copy: the hook may replace itself
    }
};

// Scenes built in memory: a name maps to a function filling the builder.
class MemorySceneSource : public engine::ISceneSource {
public:
    using BuildFn = std::function<bool(engine::SceneBuilder&, std::string& error)>;
    std::map<std::string, BuildFn> scenes;  // by scene name

    bool Build(const std::string& name, engine::SceneBuilder& builder, std::string& error) override;
    // A scene whose roots each carry one recorder.
    void AddRecordedScene(const std::string& name, std::vector<std::string> rootNames);
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Calls().clear();
        RecordOnly().clear();
    }
    ~EngineTest() override {
        Recorder::ClearAllHooks();
        Calls().clear();
        RecordOnly().clear();
    }
    // One frame of `dt` seconds.
    void Step(double dt = 0.02) { engine::Application::StepFrame(dt); }
    void Steps(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    // An object with a recorder, added while the object is inactive so the
    // recorder's id and hook are in place before its first callback; then
    // the object is activated unless asked otherwise.
    Recorder* MakeRecorded(const std::string& name, engine::Transform* parent = nullptr, bool activate = true,
                           std::function<void(Recorder&, const std::string&)> hook = nullptr);

    engine::Application app;  // fresh engine world per test
};

}  // namespace enginetest
