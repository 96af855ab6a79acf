/*
 * Decides which fields and types the table serializer accepts, and supplies column sets for some
 * engine value types. One static table, keyed by type, drives both: an entry with a column set
 * makes the type custom, an empty entry accepts the type without one, and a type not listed goes
 * to the base class. Each column set pairs its column list with two functions, one that boxes a
 * record's values in column order and one that puts read values back by column name.
 */
#include "foundation/tables/KilnCSVSerializer.h"

#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Keyframe.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/WrapMode.h"

using engine::Type;
using engine::TypeKind;
using Info = CSVSerializer::CustomSerializeStructInfo;
using Value = Info::Value;
using ValueMap = std::map<std::string, Value>;

namespace {

// Copies the value to the heap and drops its static type, so the result does not depend on the
// record it came from. T is deduced from the argument and must equal the type declared for the
// column, since Take casts back without a check.
template <class T>
Value Box(const T& v) {
    return std::make_shared<T>(v);
}

// Applies the value read under `name`, when that column was read.
template <class T, class Apply>
void Take(const ValueMap& values, const char* name, Apply apply) {
    // A column missing from the map leaves its member at the value it already had: with only x and
    // width read, a Rect keeps its y and height.
    auto it = values.find(name);
    if (it != values.end()) apply(*static_cast<const T*>(it->second.get()));
}

std::shared_ptr<const Info> BoundsSet() {
    auto info = std::make_shared<Info>();
    info->fieldHeader = {{"m_Center", engine::TypeOf<engine::Vector3>()}, {"m_Extent", engine::TypeOf<engine::Vector3>()}};
    info->serializeFunc = [](const void* p) {
        const auto& b = *static_cast<const engine::Bounds*>(p);
        return std::vector<Value>{Box(b.center), Box(b.extents)};
    };
    info->deserializeFunc = [](void* p, const ValueMap& v) {
        auto& b = *static_cast<engine::Bounds*>(p);
        Take<engine::Vector3>(v, "m_Center", [&](const engine::Vector3& c) { b.center = c; });
        Take<engine::Vector3>(v, "m_Extent", [&](const engine::Vector3& e) { b.extents = e; });
    };
    return info;
}

std::shared_ptr<const Info> RectSet() {
    auto info = std::make_shared<Info>();
    const Type* f = engine::TypeOf<float>();
    info->fieldHeader = {{"x", f}, {"y", f}, {"width", f}, {"height", f}};
    info->serializeFunc = [](const void* p) {
        const auto& r = *static_cast<const engine::Rect*>(p);
        return std::vector<Value>{Box(r.x), Box(r.y), Box(r.width), Box(r.height)};
    };
    info->deserializeFunc = [](void* p, const ValueMap& v) {
        auto& r = *static_cast<engine::Rect*>(p);
        Take<float>(v, "x", [&](float x) { r.x = x; });
        Take<float>(v, "y", [&](float y) { r.y = y; });
        Take<float>(v, "width", [&](float w) { r.width = w; });
        Take<float>(v, "height", [&](float h) { r.height = h; });
    };
    return info;
}

std::shared_ptr<const Info> CurveSet() {
    auto info = std::make_shared<Info>();
    const Type* wrap = engine::TypeOf<engine::WrapMode>();
    info->fieldHeader = {{"keys", engine::TypeOf<std::vector<engine::Keyframe>>()}, {"preWrap", wrap}, {"postWrap", wrap}};
    info->serializeFunc = [](const void* p) {
        const auto& c = *static_cast<const engine::AnimationCurve*>(p);
        return std::vector<Value>{Box(c.keys()), Box(c.preWrapMode), Box(c.postWrapMode)};
    };
    info->deserializeFunc = [](void* p, const ValueMap& v) {
        auto& c = *static_cast<engine::AnimationCurve*>(p);
        Take<std::vector<engine::Keyframe>>(v, "keys", [&](const std::vector<engine::Keyframe>& k) { c.SetKeys(k); });
        Take<engine::WrapMode>(v, "preWrap", [&](engine::WrapMode m) { c.preWrapMode = m; });
        Take<engine::WrapMode>(v, "postWrap", [&](engine::WrapMode m) { c.postWrapMode = m; });
    };
    return info;
}

std::shared_ptr<const Info> KeyframeSet() {
    auto info = std::make_shared<Info>();
    const Type* f = engine::TypeOf<float>();
    info->fieldHeader = {{"time", f}, {"value", f}, {"in", f}, {"out", f}, {"mode", engine::TypeOf<int32_t>()}};
    info->serializeFunc = [](const void* p) {
        const auto& k = *static_cast<const engine::Keyframe*>(p);
        // The fifth value keeps the list as long as the five columns, and int32_t{0} makes its
        // boxed type match the one declared for mode.
        return std::vector<Value>{Box(k.time), Box(k.value), Box(k.inTangent), Box(k.outTangent), Box(int32_t{0})};
    };
    info->deserializeFunc = [](void* p, const ValueMap& v) {
        auto& k = *static_cast<engine::Keyframe*>(p);
        Take<float>(v, "time", [&](float x) { k.time = x; });
        Take<float>(v, "value", [&](float x) { k.value = x; });
        Take<float>(v, "in", [&](float x) { k.inTangent = x; });
        Take<float>(v, "out", [&](float x) { k.outTangent = x; });
    };
    return info;
}

std::shared_ptr<const Info> LayerMaskSet() {
    auto info = std::make_shared<Info>();
    info->fieldHeader = {{"m_Bits", engine::TypeOf<int32_t>()}};
    info->serializeFunc = [](const void* p) {
        return std::vector<Value>{Box(static_cast<const engine::LayerMask*>(p)->value)};
    };
    info->deserializeFunc = [](void* p, const ValueMap& v) {
        Take<int32_t>(v, "m_Bits", [&](int32_t bits) { static_cast<engine::LayerMask*>(p)->value = bits; });
    };
    return info;
}

}  // namespace

const std::map<const Type*, std::shared_ptr<const Info>>& KilnCSVSerializer::kilnSerializableType() {
    // Built on the first call and kept until the program ends, so references to these column sets
    // stay valid. Keys are addresses: a lookup succeeds only with the very Type object that TypeOf
    // returned.
    static const std::map<const Type*, std::shared_ptr<const Info>> table = {
        {engine::TypeOf<engine::Vector2>(), nullptr},
        {engine::TypeOf<engine::Vector3>(), nullptr},
        {engine::TypeOf<engine::Vector4>(), nullptr},
        {engine::TypeOf<engine::Matrix4x4>(), nullptr},
        {engine::TypeOf<engine::Bounds>(), BoundsSet()},
        {engine::TypeOf<engine::Rect>(), RectSet()},
        {engine::TypeOf<engine::Quaternion>(), nullptr},
        {engine::TypeOf<engine::AnimationCurve>(), CurveSet()},
        {engine::TypeOf<engine::Keyframe>(), KeyframeSet()},
        {engine::TypeOf<engine::LayerMask>(), LayerMaskSet()},
        {engine::TypeOf<engine::Color>(), nullptr},
        {engine::TypeOf<engine::Color32>(), nullptr},
    };
    return table;
}

// The type is examined only for fields that pass the flag tests. A field marked non-serialized is
// refused even when it also carries the serialize-field mark.
bool KilnCSVSerializer::IsSerializableField(const engine::Field& f) {
    return !f.IsNonSerialized() && (!f.IsPrivate() || f.IsSerializeField()) && IsSerializableType(*f.FieldType());
}

bool KilnCSVSerializer::testSerializableType(const Type& fieldType) {
    const TypeKind k = fieldType.Kind();
    // Tested first, so a date-time is refused whatever IsScalarKind would say of it.
    if (k == TypeKind::DateTime) return false;
    if (IsScalarKind(k)) return true;
    if (IsCollectionKind(k)) return testSerializableCollectionType(fieldType);
    if (IsRecordKind(k)) {
        // A shared record is looked up by the record it points to, as the table lists only bare
        // types: a shared Bounds is found under Bounds. The base class still receives the wrapped
        // type.
        const Type& record = k == TypeKind::SharedRecord ? *fieldType.ElementType() : fieldType;
        if (kilnSerializableType().count(&record)) return true;
        return CSVSerializer::testSerializableType(fieldType);
    }
    return false;
}

bool KilnCSVSerializer::testSerializableCollectionType(const Type& fieldType) {
    const TypeKind k = fieldType.Kind();
    if (k == TypeKind::Array) return CSVSerializer::testSerializableCollectionType(fieldType);
    if (k == TypeKind::List || k == TypeKind::NullableList) {
        // The element must be serializable and not itself an accepted collection. Where the base
        // class accepts both lists, a list of int passes, since int is no collection, but a list
        // of lists of int is refused because the inner list passes this same test.
        const Type& element = *fieldType.ElementType();
        return CSVSerializer::testSerializableCollectionType(fieldType) && !testSerializableCollectionType(element) &&
               testSerializableType(element);
    }
    return false;
}

bool KilnCSVSerializer::IsCustomSerializeStruct(const Type& typeInfo) {
    auto it = kilnSerializableType().find(&typeInfo);
    // A listed type is answered here even when its entry is empty: Vector3 gives false and the
    // base class is not asked.
    if (it != kilnSerializableType().end()) return it->second != nullptr;
    return CSVSerializer::IsCustomSerializeStruct(typeInfo);
}

const Info& KilnCSVSerializer::getCustomSerializeStructInfo(const Type& typeInfo) {
    auto it = kilnSerializableType().find(&typeInfo);
    // Unlike in IsCustomSerializeStruct, an empty entry goes on to the base class, just as an
    // unlisted type does.
    if (it != kilnSerializableType().end() && it->second) return *it->second;
    return CSVSerializer::getCustomSerializeStructInfo(typeInfo);
}
