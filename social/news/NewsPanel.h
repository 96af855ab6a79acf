#pragma once
// NewsPanel — the main menu's news pager: one page per campaign news item
// (ConnectionManager::NewsDataFormattedList), a row of page toggles and
// left and right arrows. It opens by itself at most once per process.
//
// Authored: the scroll view of the pieces; four templates, each the first
// child of the container its copies go to (the page toggle, the image
// button with a raw image and a layout element, the text line and the
// link-text line, the last authored inactive); the arrows, the close button
// and the main menu's screen switcher (m_MiddlePanel).
//
// Activation: every activation hides three templates and builds the pages
// once per pager object (InitNewsContent, from the list of that moment);
// before its first frame the pager shows page 0 with its toggle on.
// A text or link piece is a copy of its line template (a link line does
// nothing when pressed); an image piece with a picture is a copy of the
// image button whose preferred height is the picture's height and whose
// press runs HandleLink with the piece's text; an image without picture is
// left out, so a page may be empty. Each copy goes under its template's
// parent after the template and the copies made there before it. The
// pressable copies are named after their template with "<item>.<place>"
// ("Image 1.0") or, for a page toggle, "<item>" ("Toggle 2"), so scripts
// reach each one by its path; text lines keep the copy's own name.
//
// Toggles: one per item, the first on; every change of a toggle's value,
// either way, shows the page of its place among its siblings minus 1 (the
// template is the first child). UpdateNewsContent shows a page only when
// both the page shown and the page asked for are built pages: a list the
// server replaced later (a longer one) never reaches past them.
//
// Links: "http://..." opens the browser (engine::Application::OpenURL,
// which records it) and the pager stays; "redirect:<name>" closes the
// pager and, for "ShopPanel" only, shows that screen with an empty back
// stack; anything else, "https://" included, does nothing. Screens are
// found by their object's name among every UIFadePanel below the switcher,
// inactive ones included (the first of a name wins), gathered on first use.
//
// m_IsDisplayed lasts for the process: once shown, CanDisplay stays false,
// also in later loads of the main menu.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"
#include "profile/services/news/NewsContent.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMiddlePanelBase.h"

class NewsPanel : public engine::Component {
    BD_REFLECT_OBJECT(NewsPanel)
public:
    // One shown piece: the piece and the object that shows it.
    struct NewsContentUI {
        std::shared_ptr<NewsContent> m_NewsContent;
        engine::Ref<engine::GameObject> m_UI;
    };

    engine::Ref<engine::ScrollRect> m_ScrollRect;     // holds the pieces
    engine::Ref<engine::Toggle> m_PageToggleTemplate; // first child of the toggles' container
    engine::Ref<engine::Button> m_ImageBtnTemplate;   // with a raw image and a layout element
    engine::Ref<engine::UIText> m_TextTemplate;       // a text line
    engine::Ref<engine::UIText> m_LinkTextTemplate;   // a text line styled as a link (authored inactive)
    engine::Ref<engine::Button> m_LeftBtn;
    engine::Ref<engine::Button> m_RightBtn;
    engine::Ref<engine::Button> m_CloseBtn;           // hides the pager
    engine::Ref<UIMiddlePanelBase> m_MiddlePanel;     // the main menu's screen switcher

    // True when the manager holds at least one news item and the pager was not shown in this run.
    bool CanDisplay() const;
    // Shows the pager and remembers that it was shown.
    void Display();
    void Hide();
    // Whether the pager is up (its own object is active).
    bool IsDisplay() const;

    void OnButtonLeft();
    void OnButtonRight();
    void UpdateNewsContent(int32_t index, bool autoOnToggle);
    void InitNewsContent();
    void HandleLink(const std::string& text);
    void Redirect(const std::string& panelName);
    UIFadePanel* GetUIPanel(const std::string& panelName);

    int32_t NewsIndex() const { return m_NewsIndex; }
    const std::vector<std::vector<NewsContentUI>>& Pages() const { return m_NewsContentListArray; }
    const std::vector<engine::Ref<engine::Toggle>>& PageToggles() const { return m_PageToggleList; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnStarted() override;

private:
    // A copy of the template under its parent, after the template and the
    // earlier copies there, named "<template> <suffix>" when a suffix is given.
    engine::GameObject* Copy(engine::GameObject* original, const std::string* suffix);

    int32_t m_NewsIndex = 0;
    std::vector<std::vector<NewsContentUI>> m_NewsContentListArray;
    std::vector<engine::Ref<engine::Toggle>> m_PageToggleList;
    std::map<std::string, engine::Ref<UIFadePanel>> m_FadePanelDict;
    bool m_FadePanelDictFilled = false;
    std::map<engine::Transform*, engine::Ref<engine::GameObject>> m_LastCopy;  // per container

    static engine::Static<bool> m_IsDisplayed;  // the pager was shown in this run
};
