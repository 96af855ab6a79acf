// The merge screen's model on the real battle unit template and the
// content pack's definitions: its place and record, a tap during the
// action it starts, the fade messages, and one load reference per model.

#include <gtest/gtest.h>

#include "../../menus/party/PartyFixture.h"
#include "combat/stats/CharAttribCPN.h"
#include "engine/core/app/Log.h"
#include "profile/records/CharAttrib.h"
#include "progression/merge/UIMergePanel.h"

namespace {

class MergeModel : public menus_test::PartyFixture {
protected:
    // The screen (no index buttons) over an entry for the content's Titan
    // of Striker and Guardian.
    UIMergePanel* Screen() {
        MakeProfile([](Inventory& inv) { inv.kingLevel = 20; });
        CharCompositionInfoRes::CompositionInfo e;
        e.charInfo = Def("Titan");
        e.reqCharInfo = {engine::Ref<CharInfo>(Def("Striker")), engine::Ref<CharInfo>(Def("Guardian"))};
        e.reqCostToRare = {{QuantityResourceEnum::CASH, 100}};
        m_Inv->charCompositionInfoRes->compositionInfoArray.push_back(e);
        engine::GameObject* go = engine::GameObject::Create("MergePanel");
        auto* p = go->AddComponent<UIMergePanel>();
        p->m_3DModelRoot = engine::GameObject::Create("Root", go->transform())->transform();
        engine::GameObject* unit = engine::Resources::Load("Combat/Units/Robot");
        p->m_PlayerUnitTemplate = engine::Ref<Unit>(unit ? unit->GetComponent<Unit>() : nullptr);
        Step();
        return p;
    }
};

TEST_F(MergeModel, StandsAtTheRootAndTakesATapOnceItsActionEnds) {
    engine::LogCapture log;
    UIMergePanel* p = Screen();
    p->SetMergeInfoByTargetCharInfoId(Def("Titan")->charInfoId);
    Unit* unit = p->m_ModelUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(p->m_CanAcceptAction());
    EXPECT_EQ(unit->transform()->parent(), p->m_3DModelRoot.Get());
    EXPECT_EQ(unit->transform()->localPosition(), engine::Vector3(0, 0, 0));
    if (unit->faceDirArrow) EXPECT_FALSE(unit->faceDirArrow->gameObject()->activeSelf());
    auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->charAttrib, p->m_3DModelAttrib());
    EXPECT_EQ(m_Inv->getCharAttrib(Def("Titan")->charInfoId), nullptr) << "the fresh record is not the profile's";

    // The unit busy (as in an action): a tap waits for it, keeping it in
    // place, and a second tap meanwhile does nothing.
    unit->controlDisabled = true;
    p->CenterButtonClicked();
    EXPECT_FALSE(p->m_CanAcceptAction());
    unit->transform()->SetLocalPosition(engine::Vector3(0, 0, 2));
    Step();
    EXPECT_EQ(unit->transform()->localPosition(), engine::Vector3(0, 0, 0));
    p->CenterButtonClicked();
    Step(3);
    EXPECT_FALSE(p->m_CanAcceptAction());
    unit->controlDisabled = false;
    Step();
    EXPECT_TRUE(p->m_CanAcceptAction());

    p->FadeOutStart();
    EXPECT_FALSE(unit->gameObject()->activeSelf());
    p->FadeInFinish();
    // The refill made a new model; it is shown, the old one is gone.
    ASSERT_NE(p->m_ModelUnit(), nullptr);
    EXPECT_TRUE(p->m_ModelUnit()->gameObject()->activeSelf());
    Step();
    EXPECT_EQ(p->m_3DModelRoot->childCount(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Each model holds one load reference of its definition; replacing the
// model gives it back, so refills never pile references up.
TEST_F(MergeModel, OneLoadReferencePerModel) {
    UIMergePanel* p = Screen();
    CharInfo* titan = Def("Titan");
    p->SetMergeInfoByTargetCharInfoId(titan->charInfoId);
    ASSERT_TRUE(p->m_3DModelAttrib()->isLoadResSuccess());
    for (int i = 0; i < 3; ++i) p->SetMergeInfoByTargetCharInfoId(titan->charInfoId);
    p->Clean3DModel();
    EXPECT_FALSE(titan->isLoadResFinish()) << "the last reference went with the last model";
}

}  // namespace
