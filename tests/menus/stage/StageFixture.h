/*
 * Builds small object trees by hand and wires them into the fields of the screen classes, so that
 * a test picks the table shape and the number of positions itself. Data goes first: set-up hangs
 * two empty tables on the profile, the test fills them and adds progress records. Views come
 * after, because a page takes its buttons from the chapter as it stands when the page is made.
 * Page templates hang under a switched-off root and live pages are copies of them. Buttons and the
 * ready panel share the same two star sprites, so a test can compare sprite pointers.
 */
#pragma once
// The stage screen's parts built in code on a profile made in code: stage
// and chapter tables of any shape, progress records, a page template with
// its button template, the screen, the star box and the ready panel. The
// content pack stays loaded (the boss's body and definition come from it).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../main/MainMenuFixture.h"
#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/ai/UnitAI.h"
#include "combat/bullets/Bullet.h"
#include "combat/data/BuffInfo.h"
#include "combat/data/SkillInfo.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/parts/BoneNameDefine.h"
#include "combat/player/UnitPlayer.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/weapons/BodyWeapon.h"
#include "combat/weapons/WeaponOnHand.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/components/AutoDestroy.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/app/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "menus/stage/UIStageBtn.h"
#include "menus/stage/UIStageChapterPanel.h"
#include "menus/stage/UIStagePanel.h"
#include "menus/stage/UIStageReadyPanel.h"
#include "menus/stage/UIStageStarReward.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/NPCInfo.h"
#include "combat/unit/Unit.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/StageProgress.h"

namespace menus_test {

// The types the robot body and its effects name: a test binary links only
// the objects it uses, so each is named once here.
inline void LinkUnitTypes() {
    (void)engine::TypeOf<engine::Animation>(), (void)engine::TypeOf<engine::AnimationClip>();
    (void)engine::TypeOf<engine::AudioSource>(), (void)engine::TypeOf<engine::BoxCollider>();
    (void)engine::TypeOf<engine::CharacterController>(), (void)engine::TypeOf<engine::Rigidbody>();
    (void)engine::TypeOf<engine::SphereCollider>(), (void)engine::TypeOf<engine::ParticleSystem>();
    (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<AutoDestroy>();
    (void)engine::TypeOf<BodyWeapon>(), (void)engine::TypeOf<BoneNameDefine>(), (void)engine::TypeOf<BuffInfo>();
    (void)engine::TypeOf<Bullet>(), (void)engine::TypeOf<CharAttribCPN>(), (void)engine::TypeOf<SkillInfo>();
    (void)engine::TypeOf<UnitAI>(), (void)engine::TypeOf<UnitPlayer>(), (void)engine::TypeOf<WeaponOnHand>();
    (void)engine::TypeOf<WeaponOnHandCategory>(), (void)engine::TypeOf<DynLoadedAnimation>();
}

// Base for tests that need tables of their own making. The helpers hand out raw pointers to
// objects in the engine's tree, and the fixture adds no teardown of its own to that of its base.
class StageFixture : public MainMenuFixture {
public:
    // The order matters: MakeProfile comes before the tables because m_Inv is written to right
    // after them, and the sprites come last but before any template that refers to them.
    void SetUp() override {
        LinkUnitTypes();
        MainMenuFixture::SetUp();
        MakeProfile();
        m_Tables = engine::GameObject::Create("Tables");
        m_Stages = m_Tables->AddComponent<StageInfoRes>();
        m_Chapters = m_Tables->AddComponent<ChapterInfoRes>();
        // From here the profile looks up stages and chapters in these empty tables, so a test sees
        // just the ones it adds and none of the content's.
        m_Inv->stageInfoRes = engine::Ref<StageInfoRes>(m_Stages);
        m_Inv->chapterInfoRes = engine::Ref<ChapterInfoRes>(m_Chapters);
        m_Templates = engine::GameObject::Create("Templates");
        // Switched off at the root, so the templates below it stay out of the active hierarchy
        // whatever their own flag says.
        m_Templates->SetActive(false);
        m_EmptySprite = NewSprite("empty");
        m_FullSprite = NewSprite("full");
    }

    // The rectangle covers the whole 4 by 4 atlas and the pivot is its centre. Sprites made here
    // look the same; they are told apart by pointer or by name.
    engine::Sprite* NewSprite(const std::string& name) {
        engine::Sprite* s = engine::Sprite::Create(&m_Atlas, engine::Rect(0, 0, 4, 4), engine::Vector2(0.5f, 0.5f));
        s->SetName(name);
        return s;
    }
    // Makes an object with a RectTransform; a null parent makes it a root. Code below casts
    // transform() to RectTransform, which holds because the object came from here.
    static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
    }
    template <class T>
    static T* RectWith(const std::string& name, engine::GameObject* parent) {
        return Rect(name, parent)->AddComponent<T>();
    }

    // A stage in the table at its id (from 601); `conditions` star conditions.
    StageInfo* Stage(int id, int chapterNameId, int number, int hard = 0, int conditions = 3) {
        // The object is a child of the tables object, while the table holds a reference to its
        // component. Requirements stay at their defaults, so a test sets reqKingLevel, reqStageId
        // or reqChapterId on the result.
        StageInfo* s = engine::GameObject::Create("Stage" + std::to_string(id), m_Tables->transform())
                           ->AddComponent<StageInfo>();
        s->stageId = id;
        s->chapterNameId = chapterNameId;
        s->chapterStageNumber = number;
        s->hardMode = hard;
        s->levelName = "Stage" + std::to_string(id);
        // Sets only how many star conditions there are; their contents stay at the defaults.
        s->stageStarArray.resize(size_t(conditions));
        // The slot follows from the id: 601 goes to slot 0 and 611 to slot 10. An id below the
        // first one would wrap to a huge unsigned index, so ids must start at FIRST_STAGE_ID.
        const size_t at = size_t(id - StageInfoRes::FIRST_STAGE_ID);
        // Grows the table but never shrinks it, so stages may be added in any order. Slots skipped
        // on the way, such as 1 to 9 when 611 follows 601, hold empty references.
        if (m_Stages->stageInfoArray.size() <= at) m_Stages->stageInfoArray.resize(at + 1);
        // A second stage with the same id takes over the slot; the first object stays in the tree
        // but the table no longer points to it.
        m_Stages->stageInfoArray[at] = engine::Ref<StageInfo>(s);
        return s;
    }
    // A chapter in the table; its groups are added by Group.
    ChapterInfo* Chapter(int id, int nameId) {
        // Placed by id in the same way as a stage. The chapter has no mode groups yet, so it has
        // no stages until Group is called on it.
        ChapterInfo* c = engine::GameObject::Create("Chapter" + std::to_string(id), m_Tables->transform())
                             ->AddComponent<ChapterInfo>();
        c->chapterId = id;
        c->chapterNameId = nameId;
        const size_t at = size_t(id - ChapterInfoRes::FIRST_CHAPTER_ID);
        if (m_Chapters->chapterInfoArray.size() <= at) m_Chapters->chapterInfoArray.resize(at + 1);
        m_Chapters->chapterInfoArray[at] = engine::Ref<ChapterInfo>(c);
        return c;
    }
    // Appends one mode group to the chapter; call it once per mode. The group's mode is separate
    // from the hardMode of the stages in it, and nothing here makes the two agree.
    static void Group(ChapterInfo* c, int hard, const std::vector<StageInfo*>& stages, int rewardQty = 0) {
        ChapterInfo::ChapterModeGroup g;
        g.hardMode = hard;
        for (StageInfo* s : stages) g.stageInfoArray.emplace_back(s);
        if (rewardQty > 0)
            for (int k = 0; k < 3; ++k) {
                // One reward for each of three star steps, growing in even steps: a quantity of 50
                // gives 50, 100 and 150. Zero or less leaves the reward list empty.
                auto r = std::make_shared<RewardItemRec>();
                r->resourceType = QuantityResourceEnum::CASH;
                // Equal bounds fix the amount, so a test can expect an exact number.
                r->qtyMin = r->qtyMax = rewardQty * (k + 1);
                g.starRewardItems.push_back(r);
            }
        c->stageModeArray.push_back(std::move(g));
    }
    // A chapter of `count` stages from `firstId`, one normal group.
    ChapterInfo* PlainChapter(int id, int nameId, int firstId, int count, int hard = 0) {
        // Ids and numbers run in step: first id 601 and count 2 give 601 as number 1 and 602 as
        // number 2. Passing 1 as the mode marks both the stages and the group as hard. Two
        // chapters need separate id ranges, or the later one takes over the other's slots.
        ChapterInfo* c = Chapter(id, nameId);
        std::vector<StageInfo*> stages;
        for (int i = 0; i < count; ++i) stages.push_back(Stage(firstId + i, nameId, i + 1, hard));
        Group(c, hard, stages);
        return c;
    }
    // The stage's record: `wins` and the first `quests` stage quests met.
    void Record(int stageId, int wins, int quests) {
        // A record with zero wins is not the same as no record: a locked stage with such a record
        // still gets the next-stage marker. Two quests set the first two flags and leave the third
        // off.
        auto p = std::make_shared<StageProgress>();
        p->stageId = stageId;
        p->winCount = wins;
        p->stageQuest1 = quests > 0;
        p->stageQuest2 = quests > 1;
        p->stageQuest3 = quests > 2;
        m_Inv->updateStageProgress(p);
    }
    // A leader for the current party (a unique id; no character needed).
    void Leader(const char* uid) {
        // The profile must already have a current party, since the pointer is used unchecked.
        std::shared_ptr<PartyGroup> party = m_Inv->getCurrentPartyGroup();
        party->m_LeaderCharUniqueId = std::string(uid);
    }

    // A page template with `positions` positions, its button template with
    // three stars and a boss effect template.
    UIStageChapterPanel* PageTemplate(int positions) {
        // The page's own objects, the button and the effect all hang below the page, so copying
        // the page takes them along. The sprites are outside it and stay shared.
        engine::GameObject* page = Rect("Page", m_Templates);
        auto* p = page->AddComponent<UIStageChapterPanel>();
        // Positions run (0, 0), (100, 10), (200, 20) and so on. No two are alike and x differs
        // from y after the first, so a wrong index or swapped axes shows up in a test.
        for (int i = 0; i < positions; ++i) p->m_StagePositionArray.emplace_back(float(100 * i), float(10 * i));
        p->m_StageBtnEasyGroup = engine::Ref<engine::GameObject>(Rect("Easy", page));
        p->m_StageBtnHardGroup = engine::Ref<engine::GameObject>(Rect("Hard", page));
        p->m_StageHintsPanel = engine::Ref<engine::GameObject>(Rect("Hints", page));
        p->m_StageHintsText = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Text", p->m_StageHintsPanel.Get()));
        p->m_StageName = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Name", page));
        p->m_MapName = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Map", page));
        engine::GameObject* fx = Rect("BossFX", page);
        fx->transform()->SetLocalPosition(engine::Vector3(0, 30, 0));
        // The effect on the page is itself a template and stays off; HasBossFx looks for the copy
        // made from it.
        fx->SetActive(false);
        p->m_BossStageFX = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(fx->transform()));
        engine::GameObject* btnGo = Rect("Button", page);
        btnGo->SetActive(false);
        auto* b = btnGo->AddComponent<UIStageBtn>();
        b->m_StageNumber = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Number", btnGo));
        b->m_FaceLockedLayer = engine::Ref<engine::GameObject>(Rect("Lock", btnGo));
        // The three star images hang under this layer, so switching it off hides them together,
        // while their own flags can still be read one by one.
        engine::GameObject* stars = Rect("Stars", btnGo);
        b->m_StarLayer = engine::Ref<engine::GameObject>(stars);
        b->m_StarLockedLayer = engine::Ref<engine::GameObject>(Rect("LockedStars", btnGo));
        b->m_StarTextLayer = engine::Ref<engine::GameObject>(Rect("StarText", btnGo));
        b->m_NextStageLayer = engine::Ref<engine::GameObject>(Rect("Next", btnGo));
        for (int i = 0; i < 3; ++i)
            b->m_StarArray.emplace_back(RectWith<engine::Image>("Star" + std::to_string(i), stars));
        b->m_EmptyStar = engine::Ref<engine::Sprite>(m_EmptySprite);
        b->m_NormalStar = engine::Ref<engine::Sprite>(m_FullSprite);
        p->m_StageBtnTemplate = engine::Ref<UIStageBtn>(b);
        return p;
    }

    // A live page for `chapter` from a template of `positions` positions.
    UIStageChapterPanel* Page(ChapterInfo* chapter, int positions) {
        // The copy is made without a parent, which takes it out from under the switched-off
        // templates root. It is filled last, once it is live, so the chapter's groups must be
        // complete before this call.
        UIStageChapterPanel* tmpl = PageTemplate(positions);
        UIStageChapterPanel* page = engine::Instantiate(tmpl, static_cast<engine::Transform*>(nullptr));
        page->gameObject()->SetActive(true);
        page->SetByChapterInfo(chapter);
        return page;
    }
    // The button carries a copy of its page's boss effect.
    static bool HasBossFx(const UIStageChapterPanel* page, const UIStageBtn* b) {
        // Builds the name the copy has, that of the page's effect plus the engine's copy suffix,
        // and looks it up below the button. The page must have its effect set.
        return b->transform()->Find(page->m_BossStageFX->gameObject()->GetName() + engine::kCopySuffix) != nullptr;
    }

    // The star box with every part.
    UIStageStarReward* StarBox() {
        // The button and its effect hang under the base and vanish with it; the count, the bar and
        // the quantity hang beside it and do not.
        engine::GameObject* go = Rect("StarBox", nullptr);
        auto* box = go->AddComponent<UIStageStarReward>();
        box->m_ChapterRewardBase = engine::Ref<engine::GameObject>(Rect("Base", go));
        box->m_ChapterRewardGetBtn = engine::Ref<engine::Button>(RectWith<engine::Button>("Get", box->m_ChapterRewardBase.Get()));
        box->m_ChapterRewardGetBtnFX = engine::Ref<engine::GameObject>(Rect("GetFX", box->m_ChapterRewardBase.Get()));
        box->m_ChapterRewardNextStarCount = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Count", go));
        box->m_ChapterRewardProgressBar = engine::Ref<engine::Image>(RectWith<engine::Image>("Bar", go));
        box->m_ChapterRewardProgressBar->SetType(engine::ImageType::Filled);
        box->m_ChapterRewardCrystalCount = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Qty", go));
        return box;
    }

    // The ready panel (inactive) with three quest rows unless told fewer.
    UIStageReadyPanel* ReadyPanel(int rows = 3) {
        // Built switched off and returned that way: the screen, or the test, turns it on.
        engine::GameObject* go = Rect("ReadyPanel", nullptr);
        go->SetActive(false);
        auto* r = go->AddComponent<UIStageReadyPanel>();
        r->m_StageName = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Title", go));
        r->m_PassedIndicator = engine::Ref<engine::GameObject>(Rect("Passed", go));
        r->m_VIPHints = engine::Ref<engine::GameObject>(Rect("VIP", go));
        r->m_RewardExp = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Exp", go));
        r->m_RewardCash = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Cash", go));
        r->m_RewardItemGroup = engine::Ref<engine::GameObject>(Rect("Items", go));
        // The slot template sits beside the item group, not inside it, so Slots does not count it
        // among the rewards.
        engine::GameObject* slot = Rect("Slot", go);
        slot->SetActive(false);
        r->m_ItemTemplate = engine::Ref<UIInvItemSlot>(slot->AddComponent<UIInvItemSlot>());
        r->m_BossModelBase = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(Rect("BossBase", go)->transform()));
        r->m_BossName = engine::Ref<engine::UIText>(RectWith<engine::UIText>("BossName", go));
        r->m_EmptyStar = engine::Ref<engine::Sprite>(m_EmptySprite);
        r->m_NormalStar = engine::Ref<engine::Sprite>(m_FullSprite);
        // Star and text of one quest share a row index. Zero rows leave the group list empty,
        // which lets a test try a panel with fewer rows than a stage has conditions.
        for (int i = 0; i < rows; ++i) {
            UIStageReadyPanel::UIStageQuestGroup row;
            row.m_StarImage = engine::Ref<engine::Image>(RectWith<engine::Image>("QuestStar" + std::to_string(i), go));
            row.m_QuestDesc = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Quest" + std::to_string(i), go));
            r->m_QuestGroup.push_back(row);
        }
        return r;
    }
    // Item slots under the ready panel's group, in order.
    static std::vector<UIInvItemSlot*> Slots(UIStageReadyPanel* r) {
        return r->m_RewardItemGroup->GetComponentsInChildren<UIInvItemSlot>(false);
    }

    // The sample content's boss and the robot body.
    static CharInfo* Warden() {
        // Null if the table does not load, has no child of that name, or the child has no
        // CharInfo, so a test should check the result before using it.
        auto* npcs = engine::Resources::Load<NPCInfoRes>("Data/NPCInfoRes");
        engine::Transform* t = npcs ? npcs->transform()->Find("Warden") : nullptr;
        return t ? t->gameObject()->GetComponent<CharInfo>() : nullptr;
    }
    // Returns what the content load gives, without making a copy in the scene.
    static Unit* RobotBody() { return engine::Resources::Load<Unit>("Combat/Units/Robot"); }

    // Parent of both tables and of the stage and chapter objects. SetUp assigns this and the other
    // pointers again, so a test may call TearDown and SetUp between its cases.
    engine::GameObject* m_Tables = nullptr;
    engine::GameObject* m_Templates = nullptr;
    StageInfoRes* m_Stages = nullptr;
    ChapterInfoRes* m_Chapters = nullptr;
    // Held by value because the sprites are created with its address. Its size must cover the
    // rectangle NewSprite cuts from it.
    engine::Texture2D m_Atlas{4, 4};
    engine::Sprite* m_EmptySprite = nullptr;
    engine::Sprite* m_FullSprite = nullptr;
};

}  // namespace menus_test
