// The model preview on the real battle unit template and the content
// pack's definitions: loads, superseded requests, taps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../menus/party/PartyFixture.h"
#include "assets/campaign/DynLoadedRes.h"
#include "engine/core/app/Log.h"
#include "profile/records/InvItemData.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "ui/popups/MenuWalkReport.h"

namespace {

class ModelPreview : public menus_test::PartyFixture {
protected:
    UICharModelRTLoader* Loader() {
        engine::GameObject* go = engine::GameObject::Create("Preview");
        go->SetLayer(5);
        auto* loader = go->AddComponent<UICharModelRTLoader>();
        loader->m_ModelBase = engine::GameObject::Create("Base", go->transform())->transform();
        engine::GameObject* unit = engine::Resources::Load("Combat/Units/Robot");
        loader->m_UnitTemplate = engine::Ref<Unit>(unit ? unit->GetComponent<Unit>() : nullptr);
        return loader;
    }
    static int Ready(UICharModelRTLoader* l) {
        return FramesUntil([&] { return l->m_CanAcceptAction() && l->m_UnitTransform(); });
    }
    static size_t Models(UICharModelRTLoader* l) { return l->m_ModelBase->childCount(); }
};

// The sum of skills and the transform is checked before the modulo: no
// action, and taps are taken again at once.
TEST_F(ModelPreview, TapWithoutSkills) {
    MakeProfile();
    CharInfo* info = Copy("Striker", 9200, "Still");
    info->skillAttacks.clear();
    info->noTransformState = true;
    UICharModelRTLoader* loader = Loader();
    loader->SetCharInfo(info, 1.2f);
    ASSERT_GE(Ready(loader), 0);
    Unit* unit = loader->m_UnitTransform()->gameObject()->GetComponent<Unit>();
    loader->ModelAnimation();
    EXPECT_TRUE(loader->m_CanAcceptAction());
    Step(3);
    EXPECT_TRUE(unit->isAcceptingAction());
}

TEST_F(ModelPreview, ShowsTheFreshCharacterScaledOnItsLayer) {
    MakeProfile();
    engine::LogCapture log;
    UICharModelRTLoader* loader = Loader();
    std::vector<std::string> lines;
    MenuWalkReport::Listen([&](const std::string& line) { lines.push_back(line); });
    loader->SetCharInfo(Def("Striker"), 1.8f);
    EXPECT_FALSE(loader->m_CanAcceptAction()) << "loading";
    loader->ModelAnimation();  // a tap while loading does nothing
    ASSERT_GE(Ready(loader), 0);
    MenuWalkReport::Listen(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"preview: " + std::to_string(Def("Striker")->charInfoId) + " ready"});
    EXPECT_EQ(Models(loader), 1u);
    engine::Transform* model = loader->m_UnitTransform();
    EXPECT_EQ(model->localScale(), engine::Vector3(1.8f, 1.8f, 1.8f));
    EXPECT_EQ(model->gameObject()->layer(), 5);
    EXPECT_FLOAT_EQ(model->localPosition().y, 2.4f - Def("Striker")->bodyHeight);
    EXPECT_TRUE(loader->m_CharAttribLoadRes);
    ASSERT_NE(loader->m_CharAttrib, nullptr);
    if (loader->m_CharAttrib->defaultWeaponData) EXPECT_EQ(loader->m_CharAttrib->defaultWeaponData->modLevel, 50);

    // The same definition again does nothing.
    loader->SetCharInfo(Def("Striker"), 1.8f);
    EXPECT_TRUE(loader->m_CanAcceptAction());
    EXPECT_EQ(loader->m_UnitTransform(), model);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ModelPreview, TwoQuickRequestsShowOnlyTheSecond) {
    MakeProfile();
    UICharModelRTLoader* loader = Loader();
    loader->SetCharInfo(Def("Striker"), 1.0f);
    Step();
    std::shared_ptr<CharAttrib> guardian = CharAttrib::createCharAttrib(Def("Guardian"));
    loader->SetCharAttrib(guardian, 1.0f);
    ASSERT_GE(Ready(loader), 0);
    Step(5);
    EXPECT_EQ(Models(loader), 1u);
    ASSERT_NE(loader->m_CharAttrib, nullptr);
    EXPECT_EQ(loader->m_CharAttrib->charInfo.Get(), Def("Guardian"));
    EXPECT_NE(loader->m_CharAttrib, guardian) << "a copy of the character is shown";
    // The same character again reloads.
    engine::Transform* before = loader->m_UnitTransform();
    loader->SetCharAttrib(guardian, 1.0f);
    ASSERT_GE(Ready(loader), 0);
    EXPECT_NE(loader->m_UnitTransform(), before);
    Step();
    EXPECT_EQ(Models(loader), 1u);
    // Destroying the loader releases its model.
    engine::Object::Destroy(loader->gameObject());
    Step();
}

// The load records of a definition's model references and their parents.
std::vector<std::shared_ptr<DynLoadedRes::LoadVars>> ModelRecords(CharInfo* info) {
    std::vector<std::shared_ptr<DynLoadedRes::LoadVars>> out;
    std::vector<DynLoadedRes*> todo;
    for (DynLoadedRes* r : {static_cast<DynLoadedRes*>(info->modelPrefabRef.Get()),
                            static_cast<DynLoadedRes*>(info->transformModelPrefabRef.Get())})
        if (r) todo.push_back(r);
    while (!todo.empty()) {
        DynLoadedRes* r = todo.back();
        todo.pop_back();
        out.push_back(r->getLoadVars());
        for (const engine::Ref<DynLoadedRes>& parent : r->dependentParents)
            if (parent) todo.push_back(parent.Get());
    }
    return out;
}
int HeldCount(CharInfo* info) {
    int held = 0;
    for (const auto& vars : ModelRecords(info)) held += vars->loadRefCount;
    return held;
}
bool Loading(CharInfo* info) {
    for (const auto& vars : ModelRecords(info))
        if (vars->loadResStep > 0) return true;
    return false;
}
// No load of the definition's model was started and nothing of it is held.
bool Untouched(CharInfo* info) {
    for (const auto& vars : ModelRecords(info))
        if (vars->loadResStep != DynLoadedRes::INIT_STEP || vars->loadRefCount != 0) return false;
    return true;
}

// Requests made in one frame with nothing loaded (a list's selection
// jumping rows, a swap): only the last request's character is loaded. The
// first character's load never starts, in the call or in any frame after,
// and only the last model stands.
TEST_F(ModelPreview, RequestsInOneFrameLoadOnlyTheLast) {
    struct Case {
        const char* name;
        std::function<std::vector<CharInfo*>()> firsts;
    };
    const Case cases[] = {
        {"content model", [] { return std::vector<CharInfo*>{Def("Striker")}; }},
        {"bundle model", [] { return std::vector<CharInfo*>{Slow(9311)}; }},
        {"three rows", [] { return std::vector<CharInfo*>{Def("Striker"), Slow(9312)}; }},
    };
    MakeProfile();
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CharInfo*> firsts = c.firsts();
        CharInfo* last = Def("Guardian");
        UICharModelRTLoader* loader = Loader();
        for (CharInfo* first : firsts) loader->SetCharAttrib(CharAttrib::createCharAttrib(first), 1.0f);
        loader->SetCharAttrib(CharAttrib::createCharAttrib(last), 1.0f);
        bool untouched = true;
        const int frames = FramesUntil([&] {
            for (CharInfo* first : firsts) untouched = untouched && Untouched(first);
            return loader->m_CanAcceptAction() && loader->m_UnitTransform();
        });
        ASSERT_GE(frames, 0);
        Step(30);
        for (CharInfo* first : firsts) untouched = untouched && Untouched(first);
        EXPECT_TRUE(untouched);
        EXPECT_EQ(Models(loader), 1u);
        ASSERT_NE(loader->m_CharAttrib, nullptr);
        EXPECT_EQ(loader->m_CharAttrib->charInfo.Get(), last);
        EXPECT_GE(HeldCount(last), 1);
        engine::Object::Destroy(loader->gameObject());
        Step();
        EXPECT_EQ(HeldCount(last), 0);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Two requests with nothing loaded, in the same frame or with the first
// request's load (taking frames when its model comes from a bundle) already
// running when the second comes. Only the second model stands, the first
// character holds nothing and no load stays running, and once the loader is
// gone nothing is held; the first character shows again afterwards.
TEST_F(ModelPreview, ASupersededColdLoadLeavesNothingHeld) {
    struct Case {
        const char* name;
        std::function<CharInfo*()> first;
        int framesBetween;
    };
    const Case cases[] = {
        {"content model", [] { return Def("Striker"); }, 0},
        {"bundle model", [] { return Slow(9301); }, 0},
        {"bundle model loading", [] { return Slow(9302); }, 1},
    };
    MakeProfile();
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharInfo* first = c.first();
        CharInfo* second = Def("Guardian");
        ASSERT_EQ(HeldCount(first), 0);
        ASSERT_EQ(HeldCount(second), 0);
        UICharModelRTLoader* loader = Loader();
        loader->SetCharAttrib(CharAttrib::createCharAttrib(first), 1.0f);
        if (c.framesBetween > 0) {
            Step(c.framesBetween);
            ASSERT_TRUE(Loading(first)) << "the first load runs when the second request comes";
        }
        loader->SetCharAttrib(CharAttrib::createCharAttrib(second), 1.0f);
        ASSERT_GE(Ready(loader), 0);
        // Let any load left behind come to its end.
        Step(30);
        EXPECT_EQ(Models(loader), 1u);
        ASSERT_NE(loader->m_CharAttrib, nullptr);
        EXPECT_EQ(loader->m_CharAttrib->charInfo.Get(), second);
        EXPECT_FALSE(Loading(first));
        EXPECT_EQ(HeldCount(first), 0);
        EXPECT_GE(HeldCount(second), 1);

        loader->SetCharAttrib(CharAttrib::createCharAttrib(first), 1.0f);
        ASSERT_GE(Ready(loader), 0);
        Step();
        EXPECT_EQ(loader->m_CharAttrib->charInfo.Get(), first);
        EXPECT_EQ(HeldCount(second), 0);
        engine::Object::Destroy(loader->gameObject());
        Step();
        EXPECT_EQ(HeldCount(first), 0);
        EXPECT_FALSE(Loading(first));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
