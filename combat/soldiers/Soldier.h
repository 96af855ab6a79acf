#pragma once
// Soldier — one figure of a formation: the general (the character's own
// model) or a rank-and-file soldier (a frame-animated billboard per side, or
// the model of the formation's soldier character).
//
// The formation drives every operation; a soldier does nothing by itself.
// It holds at most one reference on its character definition's assets: the
// load takes it once, gatherFreeRes hands it to the caller to free, and a
// soldier destroyed while still holding it frees it itself, so a
// definition is never left referenced.

#include "engine/core/reflect/Reflection.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/Routine.h"
#include "combat/soldiers/SoldierFrameset.h"

namespace engine {
class Animation;
class Renderer;
}  // namespace engine

class AbstractWeaponOnHand;
class CharAttrib;
class CharInfo;
class InvItemEnhanceEffectData;
class IStoreAssetPath;
class SoldierFrameset;
class SoldierGroup;
class WeaponOnHandCategory;

class Soldier : public engine::Component {
    BD_REFLECT_OBJECT(Soldier)
public:
    enum class AnimEnum : int32_t { NONE = 0, IDLE = 1, DIE = 2, WALK = 3, ATTACK = 4, HITTED = 5, GROUP_REFILL = 6 };

    static constexpr int EQUIP_SLOT_COUNT = 5;       // equipment attachment slots
    static constexpr float MODEL_CROSS_FADE = 0.1f;  // seconds a model clip fades in

    std::shared_ptr<CharAttrib> charAttrib;                   // the character shown
    engine::Ref<engine::Renderer> leftBillboard;              // billboard quad of the left side
    engine::Ref<engine::Renderer> rightBillboard;             // billboard quad of the right side
    engine::Ref<SoldierFrameset> leftSoldierFrameSet;         // pictures of the left side; none for the general
    engine::Ref<SoldierFrameset> rightSoldierFrameSet;        // pictures of the right side; none for the general
    int32_t row = 0;                                          // row in the formation
    int32_t soldierInRow = 0;                                 // place in the row
    AnimEnum curAnim = AnimEnum::NONE;                        // animation playing
    float lastAnimTime = 0;                                   // seconds into it
    std::string curActionAnimationName;                       // model clip playing
    bool forceAcceptActionAfterDisable = false;               // next model clip starts hard
    bool faceReverse = false;                                 // drawn mirrored
    bool loadResFlag = false;                                 // holds one reference on the definition
    engine::Ref<engine::Animation> targetAnimationComponent;  // the soldier's own model copy
    std::vector<engine::Ref<engine::Renderer>> modelRenderers;  // every renderer under that copy
    engine::Ref<AbstractWeaponOnHand> meleeWeapon;            // weapon copy in the hands
    engine::Ref<WeaponOnHandCategory> meleeWeaponMotion;      // animation set of that weapon
    std::array<engine::Ref<engine::Transform>, EQUIP_SLOT_COUNT> equipmentAttachment;  // by slot
    std::array<InvItemEnhanceEffectData*, EQUIP_SLOT_COUNT> equipEnhanceEffectData{};  // enhancement glow per slot, empty

    // --- accessors ---------------------------------------------------------------
    bool active() const;
    void SetActive(bool value);
    engine::Vector3 localPosition() const { return transform()->localPosition(); }
    void SetLocalPosition(const engine::Vector3& p) { transform()->SetLocalPosition(p); }
    engine::Vector3 position() const { return transform()->position(); }
    AnimEnum CurAnim() const { return curAnim; }
    int32_t Row() const { return row; }
    void SetRow(int32_t v) { row = v; }
    int32_t SoldierInRow() const { return soldierInRow; }
    void SetSoldierInRow(int32_t v) { soldierInRow = v; }
    bool FaceReverse() const { return faceReverse; }
    void SetFaceReverse(bool v) { faceReverse = v; }
    CharInfo* getCharInfo() const;

    static Soldier* CreateInstance(Soldier* soldierPrefab);
    // Stores the frame sets and joins the formation (keeping the world pose).
    void init(SoldierGroup* group, SoldierFrameset* leftFrameSet, SoldierFrameset* rightFrameSet, bool onRight,
              int soldierIndex);
    void restart() { startAnim(AnimEnum::IDLE); }
    void startAnim(AnimEnum anim);
    // Advances the billboard frame of the playing animation by the frame time.
    void update();
    engine::Routine loadRes();
    void onLoadResStateFinish();
    // The definition this soldier held, once: the caller frees it.
    std::vector<IStoreAssetPath*> gatherFreeRes();
    void changeMeleeWeapon(AbstractWeaponOnHand* weaponModelPrefab, engine::Transform* attachModelPrefab);
    void changeEquipmentAttachment(int equipSlot, engine::Transform* attachModelPrefab, const std::string& boneName);

    static SoldierFrameset::Anim* frameSetAnim(SoldierFrameset* frameSet, AnimEnum anim);
    static float getAnimDuration(AnimEnum anim);
    static bool getAnimLooped(AnimEnum anim);
    std::string getAnimName() const;

    void OnCreated() override;
    void OnDestroyed() override;
};
void Reflect(engine::EnumBuilder<Soldier::AnimEnum>& e);
