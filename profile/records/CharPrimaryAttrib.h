#pragma once
// CharPrimaryAttrib — the four primary attributes (strength, vitality,
// dexterity, leadership) of a character record, a character definition and
// a supporter's ability.

#include <cstdint>
#include <memory>

#include "engine/core/reflect/Reflection.h"
#include "foundation/savetext/ISaveSerializable.h"

class SaveDeserializer;

class CharPrimaryAttrib : public ISaveSerializable {
    BD_REFLECT_RECORD(CharPrimaryAttrib)

    static constexpr int ATTRIB_COUNT = 4;

    int32_t str = 0;   // strength
    int32_t vit = 0;   // vitality
    int32_t dex = 0;   // dexterity
    int32_t lead = 0;  // leadership

    // str, vit, dex or lead for 0..3; 0 for any other index.
    int32_t getAttrib(int a) const;
    bool isAllZero() const { return str == 0 && vit == 0 && dex == 0 && lead == 0; }

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<CharPrimaryAttrib> LoadSaveStringA(SaveDeserializer& deserializer);
};
