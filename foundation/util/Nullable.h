#pragma once
// Nullable — the root of the JSON value tree.
//
// Values are handed around as shared references; a reference that refers to
// nothing is "absent" (a null JSONRef) and tests false. Every value
// that exists tests true, including the JSON null value: only
// JSONObject::isNull and JSONObject::IsNullOrNullJson see the JSON null.

class Nullable {
public:
    Nullable() = default;
    // Inline, so that releasing a tree of values costs no call per value.
    virtual ~Nullable() = default;
    Nullable(const Nullable&) = delete;
    Nullable& operator=(const Nullable&) = delete;

    // The truth test of a present value: always true.
    explicit operator bool() const noexcept { return true; }
};
