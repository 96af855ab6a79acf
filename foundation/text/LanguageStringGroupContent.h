#pragma once
// One group of a language's text table: the texts of one section of its
// file, in file order; text id n is position n.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"

class LangStringGroupContent {
    BD_REFLECT_RECORD(LangStringGroupContent)
    std::string _groupName;               // name from the section header
    std::vector<std::string> _textArray;  // the texts in file order

    // The text at a position; throws ArgumentOutOfRangeException outside the group.
    const std::string& Item(int32_t textId) const;
};
