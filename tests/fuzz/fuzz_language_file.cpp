// Reads arbitrary bytes as a language file. A file that loads must write
// lines that read back to the same tag, groups and texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/text/LanguageStringContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LangStringContent lang;
    if (!lang.LoadFileText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    LangStringContent again;
    if (!again.LoadTextLines(lang.DumpTextLines(), false)) std::abort();
    if (again._langType != lang._langType || again._groupContent.size() != lang._groupContent.size()) std::abort();
    for (size_t g = 0; g < lang._groupContent.size(); ++g) {
        if (again._groupContent[g]._groupName != lang._groupContent[g]._groupName ||
            again._groupContent[g]._textArray != lang._groupContent[g]._textArray) {
            std::abort();
        }
    }
    return 0;
}
