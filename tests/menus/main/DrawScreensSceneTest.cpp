// The menu scene's draw screens as the content authors them: the index
// screen's way into the egg draw, the egg, lucky-draw and wishing-pool
// screens with their parts wired, the hub's egg presentation (its egg model
// with the clips "move" and "move2"), prize list and real-prize form, and
// every authored text of them present in both languages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/LocalizedText.h"
#include "profile/defs/CharInfo.h"
#include "shop/draws/DrawEggPanel.h"
#include "shop/draws/UICashLuckyDrawFoolPanel.h"
#include "shop/draws/UICashLuckyDrawPanel.h"
#include "shop/draws/UIWishingPoolPanel.h"
#include "shop/popups/DrawEggEffectPanel.h"
#include "shop/popups/DrawEggListPanel.h"
#include "shop/popups/PopupWishingPoolRealPrizePanel.h"
#include "tests/menus/main/MainMenuFixture.h"
#include "ui/popups/PopupPanel.h"

namespace menus_test {
namespace {

using DrawScreensScene = MainMenuFixture;

// Every text the objects below `roots` name through LocalizedText, missing
// or empty in one of the two languages.
std::vector<std::string> MissingTexts(const std::vector<engine::GameObject*>& roots) {
    std::vector<LangStringContent> langs;
    for (const char* lang : {"lang_en", "lang_zh"}) {
        std::ifstream in(std::string(BD_CONTENT_DIR) + "/resources/textres/" + lang + ".txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        langs.emplace_back();
        langs.back()._sourceTextFile = lang;
        if (!langs.back().LoadFileText(text.str())) return {std::string(lang) + " does not load"};
    }
    std::vector<std::string> missing;
    for (engine::GameObject* root : roots)
        for (LocalizedText* label : root->GetComponentsInChildren<LocalizedText>(true))
            for (const LangStringContent& lang : langs) {
                const size_t g = size_t(label->group), i = size_t(label->textIndex);
                if (g >= lang._groupContent.size() || i >= lang._groupContent[g]._textArray.size() ||
                    lang._groupContent[g]._textArray[i].empty())
                    missing.push_back(label->gameObject()->GetPath() + " in " + lang._sourceTextFile);
            }
    return missing;
}

TEST_F(DrawScreensScene, TheDrawScreensAndPopupsHoldTheirPartsAndTexts) {
    LoadMenuReady();
    PopupPanel* hub = PopupPanel::Instance();
    ASSERT_NE(hub, nullptr);

    // The index screen's button opens the egg draw screen, which makes its
    // bonus slot and hides its prize-list button at start.
    engine::GameObject* button = engine::GameObject::Find("/2DCanvas/MiddlePanel/IndexPanel/Index/DrawEggButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->onClick().Invoke();
    UIFadePanel* eggScreen = Screen("DrawEggPanel");
    ASSERT_GE(FramesUntil([&] { return Ready(eggScreen) && m_Middle->ShowingPanel() == eggScreen; }), 0);
    auto* egg = eggScreen->gameObject()->GetComponent<DrawEggPanel>();
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(egg->m_ProgressText && egg->m_ProgressBar && egg->m_LimitText && egg->m_BonusText && egg->m_CardGetEffect);
    ASSERT_TRUE(egg->m_InstSlot);
    EXPECT_EQ(egg->m_InstSlot->transform()->parent(), egg->m_SlotPos.Get());
    ASSERT_TRUE(egg->m_BtnList);
    EXPECT_FALSE(egg->m_BtnList->activeSelf());
    ASSERT_TRUE(egg->m_LeftModelInfo);
    EXPECT_EQ(egg->m_LeftModelInfo->charInfoId, 1004);

    // The presentation: ten eggs made from its template under its layout,
    // the one shown holding an egg model with both clips.
    const auto prizes = OfflineResourceLoader::GetEggPoolDataList();
    ASSERT_TRUE(prizes && !prizes->empty());
    DrawEggEffectPanel* effect = hub->PopupDrawEggEffectPanel({prizes->front()}, {}, {}, {}, {}, {});
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->m_SpawnedEffectSlotList.size(), DrawEggEffectPanel::MAX_EGGS);
    DrawEggEffectSlot* shown = effect->m_SpawnedEffectSlotList.front().Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform()->parent(), effect->m_Layout.Get());
    engine::Animation* model = shown->m_ModelAnimation.Get();
    ASSERT_NE(model, nullptr);
    for (const char* clip : {DrawEggEffectSlot::LongClip, DrawEggEffectSlot::ShortClip})
        EXPECT_NE(model->GetState(clip), nullptr) << clip;
    ASSERT_GE(FramesUntil([&] { return !effect->m_Animating; }), 0);
    effect->Hide();

    // The prize list: one icon per prize row, in a list of its own.
    DrawEggListPanel* list = hub->PopupDrawEggListPanel();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->m_ScrollRect && list->m_ScrollRect->content());
    EXPECT_EQ(list->m_ScrollRect->content()->childCount(), OfflineResourceLoader::GetEggPoolDataList()->size());
    list->Hide();

    // The real-prize form's four inputs and their captions.
    PopupWishingPoolRealPrizePanel* form = hub->GetWinshingPoolRealPrizePanel();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->m_PrizeRawImage && form->m_Telephone && form->m_QQ && form->m_NameText && form->m_Address);
    EXPECT_TRUE(form->m_TelephoneTips && form->m_QQTips && form->m_NameTips && form->m_AddressTips);

    // The lucky draw: eight prize slots on the disc, the featured robot's
    // box and the hint panel's own draw button.
    auto* lucky = Screen("LuckyDrawPanel")->gameObject()->GetComponent<UICashLuckyDrawPanel>();
    ASSERT_NE(lucky, nullptr);
    ASSERT_EQ(lucky->m_DrawItemSlot.size(), 8u);
    for (const auto& slot : lucky->m_DrawItemSlot) {
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->transform()->parent(), lucky->m_LuckyDrawDisk.Get());
    }
    EXPECT_TRUE(lucky->m_DrawBtn && lucky->m_DrawCountText && lucky->m_CharFaceIcon && lucky->m_CriChanceBar);
    ASSERT_TRUE(lucky->m_OnlyFoolWillUseThisPanel);
    EXPECT_NE(lucky->m_OnlyFoolWillUseThisPanel->GetComponent<UICashLuckyDrawFoolPanel>(), nullptr);

    // The wishing pool: eight frames with a picture each, the two frame looks.
    auto* wish = Screen("WishingPoolPanel")->gameObject()->GetComponent<UIWishingPoolPanel>();
    ASSERT_NE(wish, nullptr);
    ASSERT_EQ(wish->m_BgImageArray.size(), 8u);
    ASSERT_EQ(wish->m_RawImageArray.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(wish->m_BgImageArray[i] && wish->m_RawImageArray[i]) << i;
        EXPECT_EQ(wish->m_RawImageArray[i]->transform()->parent(), wish->m_BgImageArray[i]->transform()) << i;
    }
    ASSERT_EQ(wish->m_SpriteArray.size(), 2u);
    EXPECT_TRUE(wish->m_SpriteArray[0] && wish->m_SpriteArray[1] && wish->m_WishingPoolStone && wish->m_RedPocket);

    EXPECT_EQ(MissingTexts({eggScreen->gameObject(), lucky->gameObject(), wish->gameObject(), effect->gameObject(),
                            list->gameObject(), form->gameObject(), button}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace menus_test
