#pragma once
// Zestrun::LabelText — a text label that takes its text from the arena's
// text table (group UILabel) on its first read when m_TextIndex is above 0;
// 0 or less keeps the authored text. A text written before that first read
// is replaced by the table text then.

#include <cstdint>
#include <string>

#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class LabelText : public engine::UIText {
    BD_REFLECT_OBJECT(LabelText)
public:
    int32_t m_TextIndex = 0;        // index in the arena's UILabel texts; 0 or less: a fixed text
    bool m_LoadedLocalText = false;  // the table text has been taken

    const std::string& text() const override;
    void SetText(std::string value) override;
};

}  // namespace Zestrun
