#pragma once
// The party platform and party screen over a profile made in code: owned
// characters from the content pack's definitions (and copies of them that
// cannot be loaded, or have no skills), party groups, and a platform built
// in code with three stands, placeholders, a summon prompt and a name
// plate, on the real battle unit template.

#include <memory>
#include <string>
#include <vector>

#include "../main/MainMenuFixture.h"
#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/bullets/Bomb.h"
#include "combat/bullets/Bullet.h"
#include "combat/bullets/BulletEmitter.h"
#include "combat/data/BuffInfo.h"
#include "combat/data/SkillInfo.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/parts/BoneNameDefine.h"
#include "combat/player/UnitPlayer.h"
#include "combat/stage/UnitTrapVictim.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/weapons/BodyWeapon.h"
#include "combat/weapons/TwoGunOnHand.h"
#include "combat/weapons/WeaponOnHand.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/content/Resources.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "menus/party/UI3DModelController.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"

namespace menus_test {

class PartyFixture : public MainMenuFixture {
public:
    void SetUp() override {
        LinkUnitTypes();
        MainMenuFixture::SetUp();
    }

    // The types the unit template and the characters' models name: a test
    // binary links only the objects it uses.
    static void LinkUnitTypes() {
        (void)engine::TypeOf<engine::AudioClip>(), (void)engine::TypeOf<engine::AudioSource>();
        (void)engine::TypeOf<engine::BoxCollider>(), (void)engine::TypeOf<engine::SphereCollider>();
        (void)engine::TypeOf<engine::CharacterController>(), (void)engine::TypeOf<engine::Rigidbody>();
        (void)engine::TypeOf<engine::ParticleSystem>(), (void)engine::TypeOf<engine::SkinnedMeshRenderer>();
        (void)engine::TypeOf<BodyWeapon>(), (void)engine::TypeOf<Bomb>(), (void)engine::TypeOf<BoneNameDefine>();
        (void)engine::TypeOf<BowOnHand>(), (void)engine::TypeOf<BuffInfo>(), (void)engine::TypeOf<Bullet>();
        (void)engine::TypeOf<BulletEmitter>(), (void)engine::TypeOf<CharAttribCPN>(), (void)engine::TypeOf<SkillInfo>();
        (void)engine::TypeOf<SwordOnHand>(), (void)engine::TypeOf<TwoGunOnHand>();
        (void)engine::TypeOf<UnitPlayer>(), (void)engine::TypeOf<UnitTrapVictim>(), (void)engine::TypeOf<WeaponOnHand>();
        (void)engine::TypeOf<WeaponOnHandCategory>(), (void)engine::TypeOf<DynLoadedAnimation>();
    }
    // A definition of the content pack by name ("Striker", "Guardian", ...).
    static CharInfo* Def(const std::string& name) {
        engine::GameObject* res = engine::Resources::Load("Data/CharInfoRes");
        if (!res) return nullptr;
        for (CharInfo* c : res->GetComponentsInChildren<CharInfo>(true))
            if (c->gameObject()->GetName() == name) return c;
        return nullptr;
    }
    // A copy of a definition under a new id and name, kept across loads.
    static CharInfo* Copy(const std::string& of, int32_t id, const std::string& name) {
        CharInfo* copy = engine::Instantiate(Def(of));
        engine::GameObject::DontDestroyOnLoad(copy->gameObject());
        copy->charInfoId = id;
        copy->gameObject()->SetName(name);
        return copy;
    }
    // A copy whose model cannot be found: its resources fail to load.
    static CharInfo* Broken(int32_t id) {
        CharInfo* copy = Copy("Striker", id, "Broken" + std::to_string(id));
        auto* model = copy->gameObject()->AddComponent<DynLoadedAnimation>();
        model->assetPath = std::string("Assets/Resources/Nowhere/Missing.prefab");
        copy->modelPrefabRef = model;
        copy->transformModelPrefabRef = nullptr;
        return copy;
    }

    // A copy whose model comes from a bundle: its load takes frames.
    static CharInfo* Slow(int32_t id) {
        CharInfo* copy = Copy("Guardian", id, "Slow" + std::to_string(id));
        auto* model = copy->gameObject()->AddComponent<DynLoadedAnimation>();
        model->assetPath = std::string("Assets/Resources/Units/Walker.json");
        model->dynLoadMethod = DynLoadedRes::DynLoadMethod::LOAD_ASSET_BUNDLE;
        copy->modelPrefabRef = model;
        return copy;
    }

    // Owns a character; the profile's definition table becomes the content
    // pack's, so that its save reads back.
    std::shared_ptr<CharAttrib> Own(Inventory& inv, CharInfo* info, const std::string& uid, int exp = 0) {
        if (engine::GameObject* res = engine::Resources::Load("Data/CharInfoRes"))
            if (auto* table = res->GetComponent<CharInfoRes>()) inv.charInfoRes = table;
        std::shared_ptr<CharAttrib> rec = CharAttrib::createCharAttrib(info);
        rec->charUniqueId = uid;
        rec->level = 1;
        rec->exp = exp;
        inv.charAttribArray.push_back(rec);
        return rec;
    }
    static std::shared_ptr<PartyGroup> Group(int order, const std::string& leader, const std::string& one = "",
                                             const std::string& two = "") {
        auto g = std::make_shared<PartyGroup>();
        auto text = [](const std::string& s) { return s.empty() ? engine::Text() : engine::Text(s); };
        g->m_PartyOrder = order;
        g->m_LeaderCharUniqueId = text(leader);
        g->m_MemberOneCharUniqueId = text(one);
        g->m_MemberTwoCharUniqueId = text(two);
        return g;
    }

    // The platform: Platform/Stand0..2 with the units, Holo0..2, Summon,
    // Plate/Name, and a rig animator.
    UI3DModelController* MakePlatform(const std::function<void(UI3DModelController&)>& author = {}) {
        engine::GameObject* root = engine::GameObject::Create("Models");
        root->SetActive(false);
        auto* c = root->AddComponent<UI3DModelController>();
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        rig->transform()->SetParent(root->transform());
        c->m_CameraAnimationControl = engine::Ref<engine::Animator>(rig->AddComponent<engine::Animator>());
        engine::GameObject* platform = Child(root, "Platform");
        c->m_PlatformTransform = engine::Ref<engine::Transform>(platform->transform());
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* stand = Child(platform, "Stand" + std::to_string(i));
            stand->transform()->SetLocalRotation(engine::Quaternion::Euler(0, -120.0f * static_cast<float>(i), 0));
            c->m_ModelDisplayTransform.emplace_back(stand->transform());
            c->m_ModelHoloTransform.emplace_back(Child(stand, "Holo")->transform());
        }
        c->m_SummonTransform = engine::Ref<engine::Transform>(Child(root, "Summon")->transform());
        engine::GameObject* plate = Child(root, "Plate");
        engine::GameObject* name = engine::GameObject::Create<engine::RectTransform>("Name", plate->transform());
        c->m_CharName = engine::Ref<engine::UIText>(name->AddComponent<engine::UIText>());
        engine::GameObject* unit = engine::Resources::Load("Combat/Units/Robot");
        c->m_PlayerUnitTemplate = engine::Ref<Unit>(unit ? unit->GetComponent<Unit>() : nullptr);
        c->m_rotataionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        if (author) author(*c);
        root->SetActive(true);
        m_Platform = c;
        return c;
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Frames until the platform has built its models and finished its turn.
    int Settled(int limit = 600) {
        return FramesUntil([&] {
            return !m_Platform->m_IsModelDirty && !m_Platform->m_IsCreatingModel && m_Platform->m_CanAcceptAction;
        }, limit);
    }
    // Unit i's character name, "" for an empty stand.
    std::string StandName(int i) const {
        Unit* u = m_Platform->UnitAt(i);
        const CharInfo* info = u ? u->charInfo() : nullptr;
        return info ? info->gameObject()->GetName() : std::string();
    }
    static bool Active(const engine::Ref<engine::Transform>& t) { return t && t->gameObject()->activeSelf(); }
    // The platform's turn about the up axis, degrees in [0, 360).
    float PlatformAngle() const {
        float y = m_Platform->m_PlatformTransform->localRotation().eulerAngles().y;
        while (y < 0) y += 360.0f;
        while (y >= 359.995f) y -= 360.0f;
        return y;
    }

    UI3DModelController* m_Platform = nullptr;
};

}  // namespace menus_test
