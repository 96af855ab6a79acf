#pragma once
// The lookup the element icon and the rank badge share: the first group of
// the widget's own list that matches is found; otherwise the widget's
// default source runs the same lookup (the output is cleared when none is
// named) and, when that finds nothing, the own list's first group becomes
// the fallback (not found). A loop of default sources ends after a fixed
// depth instead of recursing without end.

#include <optional>
#include <vector>

#include "engine/core/object/Ref.h"

namespace progression_widgets {

template <class Widget, class Group, class Match>
bool FindGroup(const Widget& widget, std::vector<Group> Widget::*list, engine::Ref<Widget> Widget::*source,
               const Match& match, std::optional<Group>& out, int depth = 0) {
    for (const Group& group : widget.*list)
        if (match(group)) {
            out = group;
            return true;
        }
    out.reset();
    const Widget* next = (widget.*source).Get();
    if (next && next != &widget && depth < 16 && FindGroup(*next, list, source, match, out, depth + 1)) return true;
    if (!(widget.*list).empty()) out = (widget.*list).front();
    return false;
}

}  // namespace progression_widgets
