#pragma once
// UIStageBtn — one stage button of the stage screen (and of the screens that
// reuse it): the stage's face, number, stars and next-stage marker; a click
// makes a playable stage the profile's battle stage and opens its menu, or
// sends the refusal text of a locked one.
//
// Rules it keeps:
// - Setting the stage or the compact look stores it and redraws at once;
//   without a stage the button's object is deactivated.
// - Stars: the achieved count of the stage's record; without a record all
//   are empty. The stage is the next to play when its record has no win
//   (even when it is locked), or when it has no record and is playable.
// - A click on a locked stage sends text Popup 26 for code -6 and Popup 25
//   for -4 through m_ErrorMsgTrigger; other codes send nothing.

#include <string>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/defs/StageInfo.h"
#include "ui/widgets/UIFaceIcon.h"

class UIStageBtn : public engine::Component {
    BD_REFLECT_OBJECT(UIStageBtn)
public:
    static constexpr int RefusedLowerModeText = 26;  // Popup text for code -6
    static constexpr int RefusedStageText = 25;      // Popup text for code -4

    engine::Ref<engine::UIText> m_StageNumber;               // "chapter - number"
    engine::Ref<engine::UIText> m_ChallengeStageName;        // caption of boss challenges
    engine::Ref<UIFaceIcon> m_FaceIcon;                      // the stage's head
    engine::Ref<engine::GameObject> m_FaceLockedLayer;       // lock over the face
    engine::Ref<engine::GameObject> m_StarLayer;             // stars of a playable stage
    engine::Ref<engine::GameObject> m_StarLockedLayer;       // stars of a locked stage
    engine::Ref<engine::GameObject> m_StarTextLayer;         // caption instead of the stars
    std::vector<engine::Ref<engine::Image>> m_StarArray;     // the star images
    engine::Ref<engine::Sprite> m_EmptyStar;                 // quest not achieved
    engine::Ref<engine::Sprite> m_NormalStar;                // quest achieved
    engine::Ref<engine::GameObject> m_NextStageLayer;        // next-stage marker
    engine::Ref<engine::GameObject> m_TriggerMenu;           // opened by a playable click
    engine::Event<const std::string&> m_ErrorMsgTrigger;     // gets a locked click's refusal text
    bool m_IsMiniMode = false;                               // compact look
    engine::Ref<StageInfo> m_StageInfo;                      // the stage shown

    bool miniMode() const { return m_IsMiniMode; }
    void miniMode(bool value);
    StageInfo* stageInfo() const { return m_StageInfo.Get(); }
    void stageInfo(StageInfo* value);
    bool isAllowToPlay() const;
    // The stage is shown as the next to play (after the last redraw).
    bool isNextStage() const { return m_IsNextStage; }

    void RefreshDisplay();
    void OnButtonClicked();

private:
    bool m_IsNextStage = false;  // the last redraw's verdict
};
