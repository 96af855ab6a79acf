#pragma once
// FormEncoder — the form encoding of query values: ASCII letters and digits
// stay, a space becomes "+", every other byte is written as %XX (upper-case
// hex), so a UTF-8 text is escaped per byte and no value can add a pair
// ("&") or split one ("=") of the query it goes into. Every request of the
// setting and friend servers escapes its values with it (ConnectionManager,
// NetAgentUtil).

#include <string>
#include <string_view>

class FormEncoder {
public:
    FormEncoder() = delete;

    static std::string Escape(std::string_view text);
};
