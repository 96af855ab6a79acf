#pragma once
// Zestrun::PopupInfo — the argument record of an arena popup's Display.
//
// The arena's twin of the campaign record: every arena popup nests its own
// record class and accepts only that class. A record is made fresh for each
// request and is shared with the popup that shows it; the hub keeps none.

#include <any>
#include <memory>

namespace Zestrun {

class PopupInfo {
public:
    virtual ~PopupInfo() = default;

    std::any m_Data;  // an extra payload for the popup; the framework never reads it
};

using PopupInfoPtr = std::shared_ptr<PopupInfo>;

// The record as the popup's own class, or null when there is none or it is
// of another class.
template <class R>
std::shared_ptr<R> PopupInfoAs(const PopupInfoPtr& info) {
    return std::dynamic_pointer_cast<R>(info);
}

}  // namespace Zestrun
