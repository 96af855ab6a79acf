// Fuzz target: content files. Any text must either build or fail with a
// ContentError; the partial tree is discarded either way, and the world with
// it. Anything else (another exception, a crash, a leak) is a fault. Each
// input is read three ways: as a scene or template, as an asset document
// (clips and animator graphs among the kinds), and as project settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/app/Application.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/reflect/Text.h"
#include "engine/math/Vector3.h"

namespace fuzz_scene {

enum class Mode : int16_t { Off = 0, Slow = 1, Fast = 2 };
void Reflect(engine::EnumBuilder<Mode>& e) {
    e.Value("Off", Mode::Off).Value("Slow", Mode::Slow).Value("Fast", Mode::Fast);
}

struct Stop {
    BD_REFLECT_RECORD(Stop)
    engine::Vector3 at;   // where
    float wait = 0;       // seconds
};
void Stop::Reflect(engine::TypeBuilder<Stop>& type) { type.Field("at", &Stop::at).Field("wait", &Stop::wait); }

class Walker : public engine::Component {
    BD_REFLECT_OBJECT(Walker)
    bool on = false;
    char16_t letter = u'a';
    uint8_t small = 0;
    int64_t big = 0;
    double precise = 0;
    engine::Text label;
    Mode mode = Mode::Off;
    std::vector<Stop> route;
    std::array<int, 2> pair{};
    std::shared_ptr<Stop> shared;
    engine::Ref<Walker> buddy;
    engine::Ref<engine::GameObject> home;
    engine::BoundEvent<int> onArrive;
    void Arrive(int) {}
    void Reset() {}
    void Say(const std::string&) {}
    void Meet(Walker*) {}
};
void Walker::Reflect(engine::TypeBuilder<Walker>& type) {
    type.Base<engine::Component>()
        .Field("on", &Walker::on)
        .Field("letter", &Walker::letter)
        .Field("small", &Walker::small)
        .Field("big", &Walker::big)
        .Field("precise", &Walker::precise)
        .Field("label", &Walker::label)
        .Field("mode", &Walker::mode)
        .Field("route", &Walker::route)
        .Field("pair", &Walker::pair)
        .Field("shared", &Walker::shared)
        .Field("buddy", &Walker::buddy)
        .Field("home", &Walker::home)
        .Field("onArrive", &Walker::onArrive)
        .Method("Arrive", &Walker::Arrive)
        .Method("Reset", &Walker::Reset)
        .Method("Say", &Walker::Say)
        .Method("Meet", &Walker::Meet);
}

}  // namespace fuzz_scene

BD_REGISTER_TYPE(fuzz_scene::Walker)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh world per input: everything an input builds, and whatever state
    // it leaves in the engine, is freed before the next input. Memory does not
    // pile up across inputs, and libFuzzer's leak check (which it gives up
    // on when inputs keep more than they free) stays on and sees each input
    // on its own.
    engine::Application app;
    // The physics components are named only by content: register them.
    engine::TypeOf<engine::BoxCollider>();
    engine::TypeOf<engine::SphereCollider>();
    engine::TypeOf<engine::CapsuleCollider>();
    engine::TypeOf<engine::MeshCollider>();
    engine::TypeOf<engine::CharacterController>();
    engine::TypeOf<engine::Rigidbody>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The same text as project settings: it reads or fails with a ContentError.
    try {
        engine::ProjectSettings::Parse(text, "project.json");
    } catch (const engine::ContentError&) {
    }
    engine::SceneBuilder builder;
    try {
        engine::ContentLoader::BuildText(text, "fuzz.json", builder);
    } catch (const engine::ContentError&) {
    }
    // The asset kinds a document may name must be linked in and registered.
    static const engine::Type* const kinds[] = {engine::TypeOf<engine::AnimationClip>(),
                                                engine::TypeOf<engine::AnimatorController>()};
    (void)kinds;
    try {
        engine::AssetStore::BuildDocument(text, "fuzz.json", "fuzz");
    } catch (const engine::ContentError&) {
    }
    try {
        engine::ProjectSettings::Parse(text, "fuzz.json");
    } catch (const engine::ContentError&) {
    }
    return 0;  // the builder is discarded without activation, then the world ends
}
