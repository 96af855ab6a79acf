#pragma once
// The in-match HUD tests: the room replica with the content's templates
// (arena_room::MakeRoomWithContent), a live arena text table of the given
// file text, members made as the server makes them, and frames stepped on
// the simulated clock.

#include <cstdint>
#include <memory>
#include <string>

#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/ZestrunLanguageString.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "realtime/client/NetworkManager.h"
#include "tests/arena/room/RoomWithContent.h"

namespace arena_hud {

// Texts 1-5 of group Text, 0-2 of group Bullet (2 is gun 20001) and 0-2 of
// group Skill, in the file form.
inline const char* const kTexts =
    "en\n[Attribute]\n[UILabel]\n[Text]\n-\n{0} got {1} with {2}\nNotice {0}: {1}\n{0} x4\n{0} x8\n{0} x10\n"
    "[PanelTitle]\n[Char]\n[Bullet]\nPea\nPop\nBlaster\n[GuiTutor]\n[Skill]\nBonus exp\nMore HP\nFaster\n";

class HudFixture {
public:
    HudFixture() {
        room = arena_room::MakeRoomWithContent(app, loader);
        auto* table = engine::GameObject::Create("TextTable")->AddComponent<Zestrun::LanguageString>();
        LangStringContent lang;
        lang.LoadFileText(kTexts);
        table->AddLangContent(&lang);
        Zestrun::TextResLang::textResInstance = engine::Ref<Zestrun::LanguageString>(table);
    }

    // A member joined as the server makes it (robot 10006).
    Zestrun::DummyUnit* Join(uint32_t index, const std::string& name, uint32_t team = 0, float x = 0, float z = 0) {
        auto m = arena_room::Member(index, x, z, team);
        m->set_name(name);
        m->mutable_unitattrib()->set_curhp(100);
        room->InstantiateDummuUnit(m);
        return room->UnitOf(index);
    }
    static engine::UIText* Text(const char* name) {
        return engine::GameObject::Create<engine::RectTransform>(name)->AddComponent<engine::UIText>();
    }
    static void Frame(float dt = engine::Time::fixedDeltaTime()) { engine::Application::StepFrame(dt); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Seconds(float s) {
        const float dt = 0.1f;
        for (float t = 0; t + dt / 2 < s; t += dt) Frame(dt);
    }

    engine::Application app;  // made first, gone last
    engine::ContentLoader loader{BD_CONTENT_DIR};
    Zestrun::LobbyManager* room = nullptr;
};

}  // namespace arena_hud
