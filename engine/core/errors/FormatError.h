#pragma once
// engine::FormatError — a text the engine was asked to read, or a format
// pattern it was asked to apply, is not in a form it understands.
//
// The engine layer cannot see the game's exception hierarchy (it lives above
// the engine), so engine parsers throw this std::invalid_argument subclass;
// code above the engine that must report its own format error catches it and
// rethrows. Every parser that throws it also has a non-throwing Try form.

#include <stdexcept>
#include <string>

namespace engine {

class FormatError : public std::invalid_argument {
public:
    explicit FormatError(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace engine
