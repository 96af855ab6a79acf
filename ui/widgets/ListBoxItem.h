#pragma once
// ListBoxItem — a row of a ListBox, with the toggle that shows and takes
// its selection.

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Toggle.h"

class ListBox;

class ListBoxItem : public engine::Component {
    BD_REFLECT_OBJECT(ListBoxItem)
public:
    using Callback = engine::Delegate<void(bool, ListBoxItem*)>;

    engine::Ref<engine::Toggle> selectButton;  // the row's toggle, or none

    // With a toggle and a list box group: joins the group and, with a
    // callback, reports every change of the toggle with this row.
    virtual void JoinListBox(ListBox* listBox, Callback callback);
    // Sets the toggle's state (when there is a toggle).
    virtual void SetSelected(bool selected);
};
