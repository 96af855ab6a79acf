/*
 * Fills the rename screen, puts a cleaned or randomly drawn name into the input field, and carries
 * out a confirmed rename. RandomName and OnNameEnterFinish only write to that field;
 * ConfirmChangeName reads it back and checks it before it touches the profile. The account kind
 * then picks the path: a paid rename that ends at once, or a free one followed by a registration
 * whose reply arrives in OnRegistered.
 */
#include "menus/party/UIPlayerChangeNamePanel.h"

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/random/Random.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/offline/NameRules.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/offline/RandomNameData.h"
#include "social/friends/FriendManager.h"

BD_REGISTER_TYPE(UIPlayerChangeNamePanel)

void UIPlayerChangeNamePanel::Reflect(engine::TypeBuilder<UIPlayerChangeNamePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_NameInput", &UIPlayerChangeNamePanel::m_NameInput)
        .Field("m_InvalidNameWarning", &UIPlayerChangeNamePanel::m_InvalidNameWarning)
        .Field("m_CrystalCostText", &UIPlayerChangeNamePanel::m_CrystalCostText)
        .Method("RandomName", &UIPlayerChangeNamePanel::RandomName)
        .Method("OnNameEnterFinish", &UIPlayerChangeNamePanel::OnNameEnterFinish)
        .Method("ConfirmChangeName", &UIPlayerChangeNamePanel::ConfirmChangeName)
        .Method("Show", &UIPlayerChangeNamePanel::Show)
        .Method("Hide", &UIPlayerChangeNamePanel::Hide);
}

namespace {

// A null row or one without a nameStr counts as an empty part, so the joined name is then just the
// other half. The fallback is static because the function returns a reference that must outlive
// the call.
const std::string& PartOf(const std::shared_ptr<RandomNameData>& row) {
    static const std::string none;
    return row && row->nameStr ? *row->nameStr : none;
}

}  // namespace

void UIPlayerChangeNamePanel::OnEnabled() {
    const Inventory* profile = Inventory::mainInstance();
    // Without a profile or a stored name the field is emptied, so text from an earlier opening
    // does not linger.
    if (engine::InputField* input = m_NameInput.Get())
        input->SetTextWithoutNotify(profile && profile->playerName ? *profile->playerName : std::string());
    if (engine::UIText* cost = m_CrystalCostText.Get()) {
        // A missing profile is treated like an account without a server: the note stays blank
        // instead of naming a price.
        const bool offlineOnly = !profile || profile->isOnlyOfflineAccount();
        cost->SetText(offlineOnly ? std::string()
                                  : CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, 65),
                                                            NAME_CHANGE_CRYSTAL_COST));
    }
    if (engine::GameObject* warning = m_InvalidNameWarning.Get()) warning->SetActive(false);
}

// Handlers therefore have to be added again for each opening.
void UIPlayerChangeNamePanel::OnDisabled() { m_PendingAction.Clear(); }

void UIPlayerChangeNamePanel::RandomName() {
    const auto firsts = OfflineResourceLoader::GetPreRandomNameDataList();
    const auto seconds = OfflineResourceLoader::GetPostRandomNameDataList();
    if (!firsts || !seconds || firsts->empty() || seconds->empty()) {
        engine::Log::Error("UIPlayerChangeNamePanel::RandomName: a random-name table is empty; the name stays");
        return;
    }
    // The size is passed as an exclusive upper bound: a table of 3 rows must give index 0, 1 or 2.
    const int first = engine::Random::Range(0, static_cast<int>(firsts->size()));
    const int second = engine::Random::Range(0, static_cast<int>(seconds->size()));
    if (engine::InputField* input = m_NameInput.Get())
        input->SetText(PartOf((*firsts)[first]) + PartOf((*seconds)[second]));
}

void UIPlayerChangeNamePanel::OnNameEnterFinish(std::string text) {
    if (engine::InputField* input = m_NameInput.Get()) input->SetText(NameRules::GetValidNameStr(text));
}

void UIPlayerChangeNamePanel::RestartWarning() {
    if (engine::GameObject* warning = m_InvalidNameWarning.Get()) {
        // Activating an object that is already active changes nothing, so it has to be switched
        // off first.
        warning->SetActive(false);
        warning->SetActive(true);
    }
}

void UIPlayerChangeNamePanel::ConfirmChangeName() {
    engine::InputField* input = m_NameInput.Get();
    Inventory* profile = Inventory::mainInstance();
    if (!input || !profile) return;
    const std::string name = input->text();
    // Checked again here because a random name reaches the field uncleaned. A refusal comes before
    // any change, so it costs nothing.
    if (!NameRules::IsValidName(name)) {
        RestartWarning();
        return;
    }
    if (!profile->isOnlyOfflineAccount()) {
        // A balance of exactly 20 is enough; with 19 the name and the coins stay as they are.
        if (profile->goldcoin < NAME_CHANGE_CRYSTAL_COST) return;
        profile->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, NAME_CHANGE_CRYSTAL_COST,
                                        std::string("ChangeName"));
        profile->playerName = name;
        // Marked only after the name is set, so that a save prompted by the mark holds the new
        // name.
        profile->IsDirty(true);
        gameObject()->SetActive(false);
        return;
    }
    // RegisterAccount is handed no name, so the profile must already hold it when the call is
    // made.
    profile->playerName = name;
    profile->IsDirty(true);
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    // The reply may come after the screen is gone: it then changes nothing.
    const engine::Ref<UIPlayerChangeNamePanel> self(this);
    FriendManager::Instance()->RegisterAccount(FriendManager::ResultHandler([self](FriendNetCode code) {
        if (UIPlayerChangeNamePanel* panel = self.Get()) panel->OnRegistered(code);
    }));
}

void UIPlayerChangeNamePanel::OnRegistered(FriendNetCode code) {
    if (code == FriendNetCode::NET_SUCCESS) {
        // Must run before the screen is deactivated: OnDisabled clears m_PendingAction, and the
        // reverse order would leave nothing to call.
        m_PendingAction.Invoke(FriendNetCode::NET_SUCCESS);
        gameObject()->SetActive(false);
    } else {
        RestartWarning();
    }
}
