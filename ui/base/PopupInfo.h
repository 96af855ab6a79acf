#pragma once
// PopupInfo — the argument record of a popup's Display.
//
// Every popup declares its own record class nested in its class and accepts
// only that class. Records are built new for each request and belong to the
// popup that receives them (held by shared_ptr: a popup may keep the record
// it shows); the hub keeps none.

#include <any>
#include <memory>

class PopupInfo {
public:
    virtual ~PopupInfo() = default;

    std::any m_Data;  // an extra payload for the popup; the hub never reads it
};

using PopupInfoPtr = std::shared_ptr<PopupInfo>;

// The record as the popup's own class, or null when there is none or it is
// of another class.
template <class R>
std::shared_ptr<R> PopupInfoAs(const PopupInfoPtr& info) {
    return std::dynamic_pointer_cast<R>(info);
}
