#pragma once
// KilnCSVSerializer — the CSV table serializer for records that hold the
// engine's own value types.
//
// Compared with CSVSerializer it also writes private fields marked
// serialize-field, refuses date-time fields (the registry has no decimal
// kind), and knows the engine value types: vectors, matrix, quaternion and
// colours are written field by field through their public components;
// Bounds, Rect, AnimationCurve, Keyframe and LayerMask through column sets
// of their own:
//   Bounds          m_Center, m_Extent (3D vectors, as nested columns)
//   Rect            x, y, width, height
//   AnimationCurve  keys (a sub-table of keyframes), preWrap, postWrap
//   Keyframe        time, value, in, out, mode (the engine's keys carry no
//                   tangent mode: 0 is written and the cell is not applied)
//   LayerMask       m_Bits
// Lists are std::vector (and std::optional<std::vector>); std::array stays
// with the base rule for arrays.

#include <map>
#include <memory>

#include "foundation/tables/CSVSerializer.h"

class KilnCSVSerializer : public CSVSerializer {
public:
    bool IsSerializableField(const engine::Field& fieldInfo) override;
    bool IsCustomSerializeStruct(const engine::Type& typeInfo) override;

    // The engine value types this serializer knows, each with its column set or none.
    static const std::map<const engine::Type*, std::shared_ptr<const CustomSerializeStructInfo>>& kilnSerializableType();

protected:
    bool testSerializableType(const engine::Type& fieldType) override;
    bool testSerializableCollectionType(const engine::Type& fieldType) override;
    const CustomSerializeStructInfo& getCustomSerializeStructInfo(const engine::Type& typeInfo) override;
};
