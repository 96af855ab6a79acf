/*
 * Turns each item of the manager's news list into a page of hidden object copies, then pages by
 * switching those copies on and off. InitNewsContent builds on activation, OnStarted shows page 0,
 * and from then on arrows and toggles all go through UpdateNewsContent, which moves m_NewsIndex. A
 * pressed image takes another path, from HandleLink through Redirect to GetUIPanel. Pages are
 * built once and do not follow later changes of the list. Listeners hold a Ref to the pager and
 * test it before each call.
 */
#include "social/news/NewsPanel.h"

#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/LayoutElement.h"
#include "profile/services/ConnectionManager.h"

BD_REGISTER_TYPE(NewsPanel)

engine::Static<bool> NewsPanel::m_IsDisplayed{false};

void NewsPanel::Reflect(engine::TypeBuilder<NewsPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ScrollRect", &NewsPanel::m_ScrollRect)
        .Field("m_PageToggleTemplate", &NewsPanel::m_PageToggleTemplate)
        .Field("m_ImageBtnTemplate", &NewsPanel::m_ImageBtnTemplate)
        .Field("m_TextTemplate", &NewsPanel::m_TextTemplate)
        .Field("m_LinkTextTemplate", &NewsPanel::m_LinkTextTemplate)
        .Field("m_LeftBtn", &NewsPanel::m_LeftBtn)
        .Field("m_RightBtn", &NewsPanel::m_RightBtn)
        .Field("m_CloseBtn", &NewsPanel::m_CloseBtn)
        .Field("m_MiddlePanel", &NewsPanel::m_MiddlePanel);
}

namespace {

// Points at the manager's own field, so a caller sees the list of the moment. There are two levels
// of null: no registered manager gives a null result, and the list pointer inside can be null as
// well, which is why callers test both list and *list.
const ConnectionManager::List<NewsDataFormatted>* NewsList() {
    const ConnectionManager* manager = ConnectionManager::Registered();
    return manager ? &manager->NewsDataFormattedList : nullptr;
}

// Searching backwards from position 0 can match only at the start, so a long text is not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool NewsPanel::CanDisplay() const {
    const auto* list = NewsList();
    return list && *list && !(*list)->empty() && !*m_IsDisplayed;
}

// The flag is set here and not in OnEnabled, so activating the object by another way does not use
// up the one automatic opening.
void NewsPanel::Display() {
    gameObject()->SetActive(true);
    *m_IsDisplayed = true;
}

void NewsPanel::Hide() { gameObject()->SetActive(false); }

bool NewsPanel::IsDisplay() const { return gameObject()->activeSelf(); }

void NewsPanel::OnCreated() {
    m_NewsContentListArray.clear();
    m_PageToggleList.clear();
    engine::Ref<NewsPanel> self(this);
    // Takes the action as a member pointer so that the three buttons share one guarded listener;
    // an unset button is skipped.
    const auto wire = [&](engine::Button* button, void (NewsPanel::*action)()) {
        if (button) button->onClick().AddListener(engine::Delegate<void()>([self, action] {
            if (self) (self.Get()->*action)();
        }));
    };
    wire(m_LeftBtn.Get(), &NewsPanel::OnButtonLeft);
    wire(m_RightBtn.Get(), &NewsPanel::OnButtonRight);
    wire(m_CloseBtn.Get(), &NewsPanel::Hide);
}

void NewsPanel::OnEnabled() {
    if (m_ImageBtnTemplate) m_ImageBtnTemplate->gameObject()->SetActive(false);
    if (m_TextTemplate) m_TextTemplate->gameObject()->SetActive(false);
    if (m_PageToggleTemplate) m_PageToggleTemplate->gameObject()->SetActive(false);
    InitNewsContent();
}

// m_NewsIndex is still 0 here, so this call hides and then shows the same page and brings the
// toggles in line with it.
void NewsPanel::OnStarted() { UpdateNewsContent(0, true); }

engine::GameObject* NewsPanel::Copy(engine::GameObject* original, const std::string* suffix) {
    engine::Transform* parent = original->transform()->parent();
    engine::GameObject* copy = engine::Instantiate(original, parent);
    if (copy == nullptr) return nullptr;
    if (suffix) copy->SetName(original->GetName() + " " + *suffix);
    if (parent == nullptr) return copy;
    // Keyed by container, not by template: copies of different templates under one parent line up
    // in the order they were made. The first lookup creates an empty Ref, and the template itself
    // then serves as the anchor.
    engine::Ref<engine::GameObject>& last = m_LastCopy[parent];
    const engine::GameObject* after = last ? last.Get() : original;
    // A new copy is its parent's last child: it moves only when something
    // other than copies follows the template.
    const size_t count = parent->childCount();
    // With the template alone, the first copy makes count 2 and GetChild(0) is the template, so
    // nothing moves. With children template, footer, copy, GetChild(1) is the footer and the copy
    // moves to index 1. The count test comes first because count - 2 is unsigned and would wrap.
    if (count < 2 || parent->GetChild(count - 2) != after->transform())
        copy->transform()->SetSiblingIndex(after->transform()->GetSiblingIndex() + 1);
    last = engine::Ref<engine::GameObject>(copy);
    return copy;
}

// A missing list leaves m_NewsContentListArray empty, so a later activation tries again; once a
// page exists, further calls return at once.
void NewsPanel::InitNewsContent() {
    const auto* list = NewsList();
    if (!list || !*list || !m_NewsContentListArray.empty()) return;
    engine::Ref<NewsPanel> self(this);
    for (size_t j = 0; j < (*list)->size(); ++j) {
        const std::shared_ptr<NewsDataFormatted>& item = (**list)[j];
        // The page is added before the item is looked at, so a null item still takes an empty page
        // and page numbers stay equal to item numbers.
        std::vector<NewsContentUI>& page = m_NewsContentListArray.emplace_back();
        if (item)
            for (const std::shared_ptr<NewsContent>& piece : item->NewsContentList) {
                // The breaks below leave only the switch. A piece that could not be made keeps
                // this null and is skipped after it.
                engine::GameObject* shown = nullptr;
                switch (piece->Type) {
                    case NewsContentEnum::Text:
                    case NewsContentEnum::HyperLink: {
                        engine::UIText* line =
                            piece->Type == NewsContentEnum::Text ? m_TextTemplate.Get() : m_LinkTextTemplate.Get();
                        if (!line) break;
                        shown = Copy(line->gameObject(), nullptr);
                        if (shown) shown->GetComponent<engine::UIText>()->SetText(piece->Text);
                        break;
                    }
                    case NewsContentEnum::Image: {
                        engine::Texture2D* picture = piece->Image.Get();
                        if (!picture || !m_ImageBtnTemplate) break;
                        // The place counts the pieces already on the page, so left-out ones take
                        // no number: in item 1, an image after one text line gets "1.1".
                        const std::string suffix = std::to_string(j) + "." + std::to_string(page.size());
                        shown = Copy(m_ImageBtnTemplate->gameObject(), &suffix);
                        if (!shown) break;
                        if (auto* raw = shown->GetComponent<engine::RawImage>()) raw->SetTexture(picture);
                        if (auto* layout = shown->GetComponent<engine::LayoutElement>())
                            layout->SetPreferredHeight(static_cast<float>(picture->height()));
                        const std::string action = piece->Text;
                        if (auto* button = shown->GetComponent<engine::Button>())
                            button->onClick().AddListener(engine::Delegate<void()>([self, action] {
                                if (self) self->HandleLink(action);
                            }));
                        break;
                    }
                }
                if (!shown) continue;
                shown->SetActive(false);
                page.push_back({piece, engine::Ref<engine::GameObject>(shown)});
            }
        if (!m_PageToggleTemplate) continue;
        const std::string suffix = std::to_string(j);
        engine::GameObject* copy = Copy(m_PageToggleTemplate->gameObject(), &suffix);
        if (!copy) continue;
        copy->SetActive(true);
        auto* toggle = copy->GetComponent<engine::Toggle>();
        // Set before the listener is added, so the starting value cannot call UpdateNewsContent
        // while pages are still being built.
        toggle->SetIsOn(j == 0);
        const engine::Ref<engine::GameObject> owner(copy);
        toggle->onValueChanged().AddListener(engine::Delegate<void(bool)>([self, owner](bool) {
            // The index is read at the time of the change: the toggle of item 2 sits at sibling
            // index 3 and asks for page 2.
            if (self && owner) self->UpdateNewsContent(owner->transform()->GetSiblingIndex() - 1, false);
        }));
        m_PageToggleList.emplace_back(toggle);
    }
}

void NewsPanel::UpdateNewsContent(int32_t index, bool autoOnToggle) {
    const auto* list = NewsList();
    if (!list || !*list) return;
    // Both pages must be built ones: the list may have been replaced (and
    // grown) by a later server-data reply since the pages were built.
    const auto built = static_cast<int32_t>(m_NewsContentListArray.size());
    // With nothing built, index 0 already fails 0 < 0 and the call changes nothing; with three
    // pages, 2 passes and 3 returns.
    if (m_NewsIndex < 0 || m_NewsIndex >= built || index < 0 || index >= built) return;
    // Hiding must come before showing. When both indexes are the same page, the reverse order
    // would leave it hidden.
    for (const NewsContentUI& ui : m_NewsContentListArray[static_cast<size_t>(m_NewsIndex)])
        if (ui.m_UI) ui.m_UI->SetActive(false);
    for (const NewsContentUI& ui : m_NewsContentListArray[static_cast<size_t>(index)])
        if (ui.m_UI) ui.m_UI->SetActive(true);
    // The arrows and OnStarted pass true because the toggles do not know of the new page yet; a
    // toggle's own listener passes false and leaves the toggles alone.
    if (autoOnToggle)
        for (size_t i = 0; i < m_PageToggleList.size(); ++i)
            if (engine::Toggle* toggle = m_PageToggleList[i].Get()) toggle->SetIsOn(static_cast<int32_t>(i) == index);
    m_NewsIndex = index;
}

void NewsPanel::OnButtonLeft() {
    if (m_NewsIndex > 0) UpdateNewsContent(m_NewsIndex - 1, true);
}

void NewsPanel::OnButtonRight() {
    // The size is made signed before 1 is taken off: without pages the limit is -1 and the press
    // does nothing, where an unsigned 0 - 1 would wrap to a huge limit.
    if (m_NewsIndex < static_cast<int32_t>(m_NewsContentListArray.size()) - 1) UpdateNewsContent(m_NewsIndex + 1, true);
}

void NewsPanel::HandleLink(const std::string& text) {
    if (text.empty()) return;
    if (StartsWith(text, "http://")) {
        engine::Application::OpenURL(text);
    } else if (StartsWith(text, "redirect:")) {
        // The prefix has 9 characters, so "redirect:ShopPanel" passes on "ShopPanel".
        Redirect(text.substr(9));
    }
}

void NewsPanel::Redirect(const std::string& panelName) {
    gameObject()->SetActive(false);
    if (panelName != "ShopPanel") return;
    UIFadePanel* panel = GetUIPanel(panelName);
    if (panel && m_MiddlePanel) m_MiddlePanel->ShowPanelWithCleanStack(panel);
}

UIFadePanel* NewsPanel::GetUIPanel(const std::string& panelName) {
    // The filled flag is set only when a switcher is present, so a call without one does not block
    // a later fill. Screens added below the switcher after the fill are not found.
    if (!m_FadePanelDictFilled && m_MiddlePanel) {
        m_FadePanelDictFilled = true;
        for (UIFadePanel* panel : m_MiddlePanel->gameObject()->GetComponentsInChildren<UIFadePanel>(true))
            m_FadePanelDict.emplace(panel->gameObject()->GetName(), engine::Ref<UIFadePanel>(panel));
    }
    const auto found = m_FadePanelDict.find(panelName);
    return found == m_FadePanelDict.end() ? nullptr : found->second.Get();
}
