/*
 * Joins a row's toggle to its list's toggle group and passes the toggle's changes on to a
 * callback.
 */
#include "ui/widgets/ListBoxItem.h"

#include "ui/widgets/ListBox.h"

BD_REGISTER_TYPE(ListBoxItem)

void ListBoxItem::Reflect(engine::TypeBuilder<ListBoxItem>& type) {
    type.Base<engine::Component>().Field("selectButton", &ListBoxItem::selectButton);
}

void ListBoxItem::JoinListBox(ListBox* listBox, Callback callback) {
    engine::Toggle* toggle = selectButton.Get();
    engine::ToggleGroup* group = listBox ? listBox->selectGroup.Get() : nullptr;
    // Without a group the callback is not attached either.
    if (!toggle || !group) return;
    toggle->SetGroup(group);
    if (callback) {
        // The listener tests this Ref because it reads null once the row is destroyed.
        const engine::Ref<ListBoxItem> self(this);
        toggle->onValueChanged().AddListener(engine::Delegate<void(bool)>([self, callback](bool on) {
            if (ListBoxItem* row = self.Get()) callback(on, row);
        }));
    }
}

void ListBoxItem::SetSelected(bool selected) {
    if (engine::Toggle* toggle = selectButton.Get()) toggle->SetIsOn(selected);
}
