#pragma once
// engine::Text — text that may be null.
//
// Records that are saved, mapped from JSON, CSV or packed rows, or authored
// keep text in this type: an absent value (null in the source) is distinct
// from the empty text, and readers and writers keep that difference.

#include <optional>
#include <string>

namespace engine {

using Text = std::optional<std::string>;

}  // namespace engine
