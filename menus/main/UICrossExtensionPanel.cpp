/*
 * Draws and steps through the carousel from the list that ConnectionManager holds, which is looked
 * up again on each use and not copied here. SetupPanel is the one place that writes the selection
 * and repaints; the arrow handlers reach it through Step, which wraps the index first. The start
 * button goes from the kept index back to the list, then through the scheme check, and only then
 * to the platform.
 */
#include "menus/main/UICrossExtensionPanel.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/net/Url.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/CrossExtensionGroupData.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"

BD_REGISTER_TYPE(UICrossExtensionPanel)

void UICrossExtensionPanel::Reflect(engine::TypeBuilder<UICrossExtensionPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_StartBtn", &UICrossExtensionPanel::m_StartBtn)
        .Field("m_CrossExtensionTemplate", &UICrossExtensionPanel::m_CrossExtensionTemplate)
        .Field("m_PagePointPos", &UICrossExtensionPanel::m_PagePointPos)
        .Field("m_BannerImg", &UICrossExtensionPanel::m_BannerImg)
        .Method("SetupPanel", &UICrossExtensionPanel::SetupPanel)
        .Method("OnStartGameBtnPress", &UICrossExtensionPanel::OnStartGameBtnPress)
        .Method("OnCloseBtnPress", &UICrossExtensionPanel::OnCloseBtnPress)
        .Method("OnLeftBtnPress", &UICrossExtensionPanel::OnLeftBtnPress)
        .Method("OnRightBtnPress", &UICrossExtensionPanel::OnRightBtnPress);
}

namespace {

using AppList = std::vector<std::shared_ptr<CrossExtensionGroupDataFormatted>>;

// Gives a reference into the manager, so the list must not change while a caller still uses it.
// The static empty list is there to be referred to when no manager is registered.
const AppList& Apps() {
    static const AppList none;
    const ConnectionManager* connection = ConnectionManager::Registered();
    return connection ? connection->m_CrossExtensionGroupDataList : none;
}

// The app at the index, or null outside the list (or for a hole in it).
const CrossExtensionGroupDataFormatted* AppAt(int32_t index) {
    const AppList& apps = Apps();
    if (index < 0 || size_t(index) >= apps.size()) return nullptr;
    return apps[size_t(index)].get();
}

// Schemes that reach the device's own data or run script instead of
// showing a page or a store.
constexpr std::array<std::string_view, 5> kRefusedSchemes = {"file", "content", "data", "javascript", "intent"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Refuses by a short list and lets the rest pass, so an unknown scheme is openable. The comparison
// is exact, against names in lower case.
bool UICrossExtensionPanel::IsOpenableAppURL(const std::string& url) {
    // A browser skips leading white space before the scheme, so the check does too.
    const auto start = std::find_if_not(url.begin(), url.end(), IsSpace);
    const std::string scheme = engine::Url::Scheme(std::string(start, url.end()));
    if (std::find(kRefusedSchemes.begin(), kRefusedSchemes.end(), scheme) == kRefusedSchemes.end()) return true;
    engine::Log::Warning("UICrossExtensionPanel: a promoted app's address with the scheme \"" + scheme +
                         "\" is not opened");
    return false;
}

void UICrossExtensionPanel::SetupPanel(int32_t selectIndex) {
    // Stored even when no app stands at the index; the banner then keeps its former texture and no
    // dot is lit.
    m_SelectIndex = selectIndex;
    if (const CrossExtensionGroupDataFormatted* app = AppAt(selectIndex))
        if (engine::RawImage* banner = m_BannerImg.Get()) banner->SetTexture(app->m_ImgTexture.Get());
    // All dots go dark first and the loop below shows one per app: with 5 dots made and 3 apps,
    // dots 3 and 4 stay hidden.
    for (const engine::Ref<UICrossExtensionPagePoint>& dot : m_CrossExtensionPagePointList)
        if (UICrossExtensionPagePoint* d = dot.Get()) d->gameObject()->SetActive(false);
    const size_t count = Apps().size();
    for (size_t i = 0; i < count; ++i) {
        // Dot i belongs to app i, so a copy is made only past the dots at hand: with 3 dots and 5
        // apps, at i = 3 and i = 4.
        if (i >= m_CrossExtensionPagePointList.size()) {
            UICrossExtensionPagePoint* templ = m_CrossExtensionTemplate.Get();
            // Without a template no further dot can be made; those made earlier are already set up
            // by now.
            if (!templ) break;
            engine::GameObject* copy = engine::Instantiate(templ->gameObject(), m_PagePointPos.Get());
            copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
            m_CrossExtensionPagePointList.emplace_back(copy->GetComponent<UICrossExtensionPagePoint>());
        }
        if (UICrossExtensionPagePoint* dot = m_CrossExtensionPagePointList[i].Get()) {
            dot->gameObject()->SetActive(true);
            // Compared in 64 bits with the sign kept, so a negative selection matches no dot.
            dot->SetupPagePoint(int64_t(i) == int64_t(selectIndex));
        }
    }
}

void UICrossExtensionPanel::OnStartGameBtnPress() {
    const CrossExtensionGroupDataFormatted* app = AppAt(m_SelectIndex);
    if (!app || !app->m_CrossExtensionGroupData) return;
    const std::string url = app->m_CrossExtensionGroupData->AppURL;
    if (IsOpenableAppURL(url)) engine::Application::OpenURL(url);
}

void UICrossExtensionPanel::OnCloseBtnPress() { gameObject()->SetActive(false); }

// The remainder keeps the sign of its left side, so count is added before the second one: with 4
// apps, left from 0 gives -1, then 3. A kept index of 9 and a press on right give 10 % 4 = 2. The
// 64-bit sum cannot overflow near the int32 limits.
void UICrossExtensionPanel::Step(int32_t by) {
    const int64_t count = int64_t(Apps().size());
    // Leaves before the remainder, as dividing by zero is undefined.
    if (count == 0) return;
    // In range after any shrink of the list, and from 0 to the last and back.
    const int64_t next = ((int64_t(m_SelectIndex) + by) % count + count) % count;
    SetupPanel(int32_t(next));
}

void UICrossExtensionPanel::OnLeftBtnPress() { Step(-1); }

void UICrossExtensionPanel::OnRightBtnPress() { Step(1); }
