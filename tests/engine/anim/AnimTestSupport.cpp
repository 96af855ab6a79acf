/*
 * Records what animation events call and builds the objects and clips the tests animate. Listener
 * methods reach Record, which appends to the one list behind Calls(), and the fixture empties that
 * list on construction and destruction so no test sees another's entries. Clips go from MakeClip
 * into the asset store, and the raw pointers it returns are then handed to MakeAnimated.
 */
#include "tests/engine/anim/AnimTestSupport.h"

#include <cstdio>

BD_REGISTER_TYPE(animtest::Listener)

namespace animtest {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Listener::Reflect(engine::TypeBuilder<Listener>& type) {
    type.Base<engine::Component>()
        .Field("m_Alpha", &Listener::m_Alpha)
        .Field("m_Shown", &Listener::m_Shown)
        .Method("Hit", &Listener::Hit)
        .Method("Step", &Listener::Step)
        .Method("Say", &Listener::Say)
        .Method("Boom", &Listener::Boom);
}

void Listener::Record(const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "@%.2f", engine::Time::time());
    Calls().push_back(what + at);
}

engine::AnimationEvent Event(float time, const std::string& method) {
    engine::AnimationEvent e;
    e.time = time;
    e.functionName = method;
    return e;
}

engine::AnimationClip* MakeClip(const std::string& name, float length, engine::WrapMode wrap,
                                std::vector<engine::AnimationEvent> events, const std::string& group) {
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName(name);
    clip->m_Length = length;
    clip->m_WrapMode = wrap;
    for (const auto& e : events) clip->AddEvent(e);
    // The pointer is taken before the move, which leaves `clip` empty on either branch.
    engine::AnimationClip* raw = clip.get();
    if (group.empty()) {
        engine::AssetStore::Adopt(std::move(clip));
    } else {
        std::vector<std::unique_ptr<engine::Asset>> list;
        list.push_back(std::move(clip));
        engine::AssetStore::AdoptGroup(group, std::move(list));
    }
    return raw;
}

// `app` is declared before `anim`, so it is already constructed when the reference is bound to its
// module.
AnimTest::AnimTest() : anim(app.AddModule<engine::AnimationModule>()) {
    Calls().clear();
    engine::Time::SetMaximumDeltaTime(10);  // steps longer than a frame reach the animations whole
}

AnimTest::~AnimTest() { Calls().clear(); }

engine::Animation* AnimTest::MakeAnimation(const std::vector<engine::AnimationClip*>& clips) {
    return MakeAnimated(clips, listener);
}

engine::Animation* MakeAnimated(const std::vector<engine::AnimationClip*>& clips, Listener*& listener) {
    engine::GameObject* go = engine::GameObject::Create("Walker");
    // Kept inactive until its fields are filled in, because activation is what starts automatic
    // play.
    go->SetActive(false);
    listener = go->AddComponent<Listener>();
    auto* a = go->AddComponent<engine::Animation>();
    a->m_PlayAutomatically = false;
    for (auto* c : clips) a->m_Clips.emplace_back(c);
    if (!clips.empty()) a->m_Clip = clips.front();
    go->SetActive(true);
    return a;
}

}  // namespace animtest
