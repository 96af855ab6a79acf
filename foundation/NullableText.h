#pragma once
// engine::Text — text that may be null (std::optional<std::string>): a null
// in the source stays distinct from the empty text. The same alias may also
// be declared by the engine's reflection headers; identical alias
// declarations are allowed, so both can be included together.

#include <optional>
#include <string>

namespace engine {

using Text = std::optional<std::string>;

}  // namespace engine
