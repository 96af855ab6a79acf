/*
 * Walks through the character list in a coroutine, fills the card panels for one character at a
 * time, waits for the frame to be drawn and captures the screen to a PNG named after the
 * character. m_Written counts the captures that reported success in the current run.
 */
#include "debug/UICardImageGenerator.h"

#include "engine/core/app/Log.h"
#include "engine/io/ResourcePath.h"
#include "engine/render/ScreenCapture.h"
#include "profile/defs/CharInfo.h"
#include "progression/cards/UICardBackPanel.h"
#include "progression/cards/UICardPanel.h"

BD_REGISTER_TYPE(UICardImageGenerator)

void UICardImageGenerator::Reflect(engine::TypeBuilder<UICardImageGenerator>& type) {
    type.Base<engine::Component>()
        .Field("charInfoRes", &UICardImageGenerator::charInfoRes)
        .Field("m_CardPanel", &UICardImageGenerator::m_CardPanel)
        .Field("m_CardBackPanel", &UICardImageGenerator::m_CardBackPanel)
        .Field("m_ImageFolderName", &UICardImageGenerator::m_ImageFolderName);
}

std::optional<std::string> UICardImageGenerator::CardImagePath(const std::string& folder,
                                                              const std::string& displayName) {
    // The parts are joined as they are, so the folder must bring its own separator: "cards/" and
    // "A" give "cards/A.png", "cards" gives "cardsA.png".
    std::string path = folder + displayName + ".png";
    if (!engine::IsContainedPath(path)) return std::nullopt;
    return path;
}

engine::Routine UICardImageGenerator::GenerateStart() {
    m_Written = 0;
    CharInfoRes* res = charInfoRes.Get();
    if (!res) co_return;
    // The copy keeps the iteration valid if the resource's array changes while the routine is
    // suspended.
    const std::vector<engine::Ref<CharInfo>> list = res->charInfoArray;
    for (const engine::Ref<CharInfo>& ref : list) {
        CharInfo* info = ref.Get();
        if (!info) continue;
        if (UICardPanel* front = m_CardPanel.Get()) front->SetCardDetail(info, false);
        if (UICardBackPanel* back = m_CardBackPanel.Get()) back->SetCardDetail(info);
        co_yield engine::WaitForEndOfFrame{};
        // The character may be gone after the wait, so the reference is tested again before info
        // is used.
        if (!ref) continue;
        const std::string name = info->DisplayName();
        if (auto path = CardImagePath(m_ImageFolderName, name)) {
            if (engine::ScreenCapture::CaptureScreenshot(*path, 2)) ++m_Written;
        } else {
            engine::Log::Error("UICardImageGenerator: the card of " + info->GetName() + " is skipped: its file '" +
                               m_ImageFolderName + name + ".png' would leave the data folder");
        }
        // Leaves this card on the panels until the frame ends, before the next one replaces it.
        co_yield engine::WaitForEndOfFrame{};
    }
}
