#pragma once
// engine::IContentChecked — a component whose authored fields have rules
// beyond their kinds (a size that must not be negative, indices that must
// stay inside a list).
//
// The content loader asks it after the component's fields are read and
// before any reference is resolved. A problem fails the load like any other
// content error, at the JSON pointer of the offending value: the component's
// "fields" object followed by the path the check gives ("m_Radius",
// "m_Triangles/7").

#include <string>

namespace engine {

class IContentChecked {
public:
    virtual ~IContentChecked() = default;
    // "" when the fields are fine; otherwise the message, with `where` set to
    // the field (and element) path below "fields".
    virtual std::string CheckContent(std::string& where) const = 0;
};

}  // namespace engine
