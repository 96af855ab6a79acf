/*
 * Runs a popup and list scene by frame number and logs how it responds. OnStarted fills the list,
 * then OnFrame queues clicks by object path at the frames set in the fields. OpenConfirm,
 * registered by name, asks the hub for a confirmation whose OK leads to OnConfirmOk, and that
 * raises a toast and tries a second question. OnLateFrame keeps apart from the script: it compares
 * each popup's visibility with the last look and prints the changes.
 */
#include "PopupDemo.h"

#include <memory>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIText.h"

BD_REGISTER_TYPE(PopupDemo)

void PopupDemo::Reflect(engine::TypeBuilder<PopupDemo>& type) {
    type.Base<engine::Component>()
        .Field("m_Hub", &PopupDemo::m_Hub)
        .Field("m_Stage", &PopupDemo::m_Stage)
        .Field("m_List", &PopupDemo::m_List)
        .Field("m_Rows", &PopupDemo::m_Rows)
        .Field("m_RowToClick", &PopupDemo::m_RowToClick)
        .Field("m_OpenFrame", &PopupDemo::m_OpenFrame)
        .Field("m_OkFrame", &PopupDemo::m_OkFrame)
        .Field("m_FadeFrame", &PopupDemo::m_FadeFrame)
        .Field("m_RowFrame", &PopupDemo::m_RowFrame)
        .Field("m_ToastSeconds", &PopupDemo::m_ToastSeconds)
        .Method("OpenConfirm", &PopupDemo::OpenConfirm);
}

namespace {

// OnConfirmOk compares the panel's text with this to tell which question is showing, so it has to
// differ from the second one.
constexpr const char* kFirstQuestion = "Open the stage?";
constexpr float kRowPitch = 45.0f;  // pixels between the list's rows

void Say(const std::string& line) { engine::Log::Info(line); }

// "/Canvas/List/Content/Row2": the object's path from its root.
std::string PathOf(const engine::GameObject* go) {
    // Walks up from the object and puts each name in front. A null object gives an empty path.
    std::string path;
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = "/" + t->gameObject()->GetName() + path;
    return path;
}

}  // namespace

void PopupDemo::OnStarted() {
    ListBox* list = m_List.Get();
    if (!list) return;
    // Rows are named and placed by their record, so each has a path of its own.
    list->enterViewAction = ListBox::ViewAction([](ListBox::UserData data, ListBoxItem* row) {
        if (!row || !data) return;
        // The cast is unchecked, so the list may hold nothing but shared ints, as added below.
        const int index = *std::static_pointer_cast<int>(data);
        row->gameObject()->SetName("Row" + std::to_string(index));
        // Each row sits 45 pixels further along negative y: row 0 at 0, row 2 at -90.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(row->transform()))
            rect->SetAnchoredPosition({0, -kRowPitch * static_cast<float>(index)});
        if (engine::Transform* label = row->transform()->Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<engine::UIText>()) text->SetText("Row " + std::to_string(index));
    });
    // The rows are added only after the view action is set, so a row shown during Add already gets
    // its name and place.
    for (int i = 0; i < m_Rows; ++i) list->Add(std::make_shared<int>(i));
    // The listener holds a ref, not the bare pointer, and stays silent if the ref is empty by the
    // time it is called.
    engine::Ref<ListBox> ref(list);
    list->onSelectionChanged.AddListener(engine::Delegate<void()>([ref] {
        if (ListBox* l = ref.Get()) Say("list: selected " + std::to_string(l->SelectedIndex()));
    }));
}

void PopupDemo::OpenConfirm() {
    if (PopupPanel* hub = m_Hub.Get())
        hub->ConfirmOk(kFirstQuestion, PopupPanel::Action(this, &PopupDemo::OnConfirmOk));
}

void PopupDemo::OnConfirmOk() {
    PopupPanel* hub = m_Hub.Get();
    if (!hub) return;
    hub->ToastMessage("Stage unlocked", m_ToastSeconds);
    // The confirmation is still shown while its handler runs: a second
    // request is refused and the first text stays.
    hub->ConfirmOk("A second question", {});
    ConfirmPanel* confirm = hub->GetConfirmPanel();
    const bool kept = confirm && confirm->m_Text && confirm->m_Text->text() == kFirstQuestion;
    Say(kept ? "popup: second confirmation dropped" : "popup: second confirmation shown");
}

// The click goes by path, not by pointer, so sibling names on the way must be unique to hit the
// right object. A missing target is logged as an error and the script carries on.
void PopupDemo::Click(const engine::GameObject* target, const char* what) {
    if (!target) {
        engine::Log::Error(std::string("PopupDemo: nothing to click for ") + what);
        return;
    }
    const engine::UIPressResult r = engine::UIDriver::QueueClick(PathOf(target));
    if (r.ok) Say(std::string("click: ") + what + " " + PathOf(target));
}

void PopupDemo::OnFrame() {
    ++m_Frame;
    // The steps test for equality, so each is tried on one frame and not again if its target is
    // missing then. The OK frame must therefore come late enough for the confirmation to be up.
    if (m_Frame == m_OpenFrame) Click(engine::UIDriver::Find("/Canvas/OpenConfirm"), "OpenConfirm");
    if (m_Frame == m_OkFrame) {
        ConfirmPanel* confirm = m_Hub ? m_Hub->GetConfirmPanel() : nullptr;
        // ConfirmOk puts OK on the second button of the pair.
        const engine::Image* ok = confirm && confirm->m_ButtonList.size() > 1 ? confirm->m_ButtonList[1].Get() : nullptr;
        Click(ok ? ok->gameObject() : nullptr, "OK");
    }
    if (m_Frame == m_FadeFrame)
        if (UIFadePanel* stage = m_Stage.Get()) stage->FadeInPanel(UIFadePanel::DEFAULT_FADE_SPEED);
    if (m_Frame == m_RowFrame) {
        ListBox* list = m_List.Get();
        // The index is checked before it is used on itemList. A row out of range, or one with no
        // view at the moment, reaches Click as null and is logged there.
        const bool inList = list && m_RowToClick >= 0 && m_RowToClick < list->Count();
        ListBoxItem* row = inList ? list->itemList[static_cast<size_t>(m_RowToClick)]->uiInstance.Get() : nullptr;
        Click(row ? row->gameObject() : nullptr, "row");
    }
}

void PopupDemo::OnLateFrame() {
    if (PopupPanel* hub = m_Hub.Get()) {
        // New entries start as hidden, so a popup already up at the first look gets a shown line
        // and a hidden one gets none.
        m_Shown.resize(hub->m_PopupPanelList.size(), false);
        for (size_t i = 0; i < hub->m_PopupPanelList.size(); ++i) {
            PopupBase* popup = hub->m_PopupPanelList[i].Get();
            const bool shown = popup && popup->IsDisplay();
            if (popup && shown != m_Shown[i])
                Say("popup: " + popup->gameObject()->GetName() + (shown ? " shown" : " hidden"));
            // Stored for an empty slot too, as hidden, so a popup that later fills the slot starts
            // afresh.
            m_Shown[i] = shown;
        }
    }
    // The flag lets the ready line out once only; later fades of the same stage are not told.
    if (UIFadePanel* stage = m_Stage.Get(); stage && !m_StageReported && stage->m_IsReadyFade()) {
        m_StageReported = true;
        Say("fade: " + PathOf(stage->gameObject()) + " ready");
    }
}
