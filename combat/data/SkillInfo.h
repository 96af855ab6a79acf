#pragma once
// SkillInfo — an authored skill: its animations, targets, per-level costs
// and values, and the time line its action plays. Lives on a template that
// character, NPC, item and weapon definitions refer to; never changed at
// run time. The skill action and the range estimate come with combat.

#include <array>
#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "combat/data/SkillEvent.h"
#include "combat/data/SkillLevelInfo.h"
#include "combat/data/SkillTargetEnum.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/math/AnimationCurve.h"
#include "foundation/util/IComparer.h"

class ILearnSkill;

enum class SkillAttackType : int32_t {
    NONE = 0,
    PBAOE = 1,
    MultiAttack = 2,
    Explosion = 3,
    Laser = 4,
    SlashAttack = 5,
    SingleAttack = 6,
    CombineAttack = 7,
};
void Reflect(engine::EnumBuilder<SkillAttackType>& e);

class SkillInfo : public engine::Component {
    BD_REFLECT_OBJECT(SkillInfo)
public:
    static constexpr int SKILL_NAME_GROUP_ID = 12;  // text group of skill names
    // Bones that skill events address by index.
    static constexpr std::array<const char*, 14> attachBoneNames = {
        "none",     "Reference",  "L_Marker",   "R_Marker",   "LeftLeg",    "RightLeg",   "LeftHand",
        "RightHand", "SkillBone1", "SkillBone2", "SkillBone3", "SkillBone4", "SkillBone5", "SkillBone6"};

    std::string displayName;                            // editor label
    int32_t skillNameId = 0;                            // text index of the name (group 12)
    int32_t skillDetailTextId = 0;                      // text index of the description
    SkillAttackType skillAttackType = SkillAttackType::NONE;  // display category
    engine::Ref<engine::Texture2D> buttonTex;           // button picture
    engine::Ref<engine::Sprite> skillNameSpriteRef;     // picture of the skill name
    std::string animationName;                          // animation of the skill action
    std::string endAnimationName;                       // animation when it ends, none when empty
    bool weaponPlayAnimation = false;                   // the held weapon swings with the skill
    std::vector<SkillLevelInfo> levelInfoArray;         // level n is entry n - 1
    bool targetDead = false;                            // searches take dead targets instead of living ones
    SkillTargetEnum targetMask = SkillTargetEnum::HOSTILE;  // relations the skill may affect
    bool initAcceptingBufferedAction = false;           // starts with the buffered-input window open
    bool useReadySkill = false;                         // the computer starts it as a ready skill
    bool allowMove = false;                             // the unit may walk during the skill
    bool endAfterLastEventTime = false;                 // ends once the last event's time has passed
    std::string moveAnimationName;                      // animation while moving during the skill
    std::vector<SkillEvent> events;                     // the time line
    bool locomotionEnable = false;                      // the unit follows the three curves below
    engine::AnimationCurve locomotionX;                 // sideways displacement over action time
    engine::AnimationCurve locomotionY;                 // vertical displacement
    engine::AnimationCurve locomotionZ;                 // forward displacement
    std::vector<SkillEvent> bulletEvents;               // events a bullet of this skill runs on impact
    engine::AnimationCurve cameraZoomLevel;             // camera zoom while the camera-curve event is on
    std::vector<int32_t> NeedUnlockCharList;            // character ids the player must own to see the button

    engine::Sprite* skillNameSprite() const { return skillNameSpriteRef.Get(); }
    // The highest skill level: the number of per-level entries.
    int MaxSkilllevel() const { return static_cast<int>(levelInfoArray.size()); }
    bool EqualSkillInfo(const ILearnSkill& learnSkill) const;

    // The reach of the skill's first damage, bullet or bomb event and its
    // time: isBulletRange when a fired bullet carries the reach. 0 and 0
    // without such an event. Needs the bullets and bombs, so it is defined
    // with combat (library combat).
    float calcAttackRange(bool& isBulletRange, float& attackDelay) const;

    // A stable exchange sort of changeArray[start, start + length): passes
    // swap neighbours that compare positive, each pass one shorter, until a
    // pass swaps nothing. No range check: the range must lie in the array.
    // Forms without a range sort the whole array; without an order, the
    // natural one (operator<); the comparer forms require a comparer.
    template <class T, class F>
        requires std::invocable<F&, const T&, const T&>
    static void StableSort(std::vector<T>& changeArray, int start, int length, F cmpFunc) {
        if (length < 2) return;
        int end = start + length;
        for (;;) {
            end = end - 1;
            if (start >= end) return;
            bool swapped = false;
            for (int i = start; i < end; ++i) {
                if (cmpFunc(changeArray.at(size_t(i)), changeArray.at(size_t(i + 1))) > 0) {
                    std::swap(changeArray[size_t(i)], changeArray[size_t(i + 1)]);
                    swapped = true;
                }
            }
            if (!swapped) return;
        }
    }
    template <class T>
    static void StableSort(std::vector<T>& changeArray, int start, int length, const IComparer<T>* icmparer) {
        if (!icmparer) throw ArgumentException("icmparer");
        StableSort(changeArray, start, length, [icmparer](const T& a, const T& b) { return icmparer->Compare(a, b); });
    }
    template <class T>
    static void StableSort(std::vector<T>& changeArray, int start, int length) {
        StableSort(changeArray, start, length, NaturalOrder<T>);
    }
    template <class T, class F>
        requires std::invocable<F&, const T&, const T&>
    static void StableSort(std::vector<T>& changeArray, F cmpFunc) {
        StableSort(changeArray, 0, int(changeArray.size()), cmpFunc);
    }
    template <class T>
    static void StableSort(std::vector<T>& changeArray, const IComparer<T>* icmparer) {
        StableSort(changeArray, 0, int(changeArray.size()), icmparer);
    }
    template <class T>
    static void StableSort(std::vector<T>& changeArray) {
        StableSort(changeArray, 0, int(changeArray.size()), NaturalOrder<T>);
    }

private:
    template <class T>
    static int NaturalOrder(const T& a, const T& b) {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
};
