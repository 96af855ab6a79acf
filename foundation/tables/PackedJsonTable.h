#pragma once
// PackedJsonTable — the row format of every server list, and its reader.
//
//   [["Id","Title","Enabled"],     row 0 names the fields
//    [12,"News A",1],              every later row holds one record's cells
//    [13,"News B","False"]]
//
// Each later row becomes a new record; each header name picks the public
// instance field of that exact name (reflection registry), and the cell's
// text (JSONObject::str, so numbers keep their source text and a null cell
// reads "null") is converted to the field's type. Columns without such a
// field are skipped. A reply is outside input, so a header naming a static
// field (a class-wide value) or a non-public one is skipped as well: a
// server row never changes anything but the record it makes.
//
// Conversions: text fields take the text; booleans are false for an empty
// or blank text, an integer 0, or "False" in any case, true otherwise;
// enumerations take a member name (exact case) or a number; date-times
// go through the general date reader (en-US month/day order); integers and
// floats read culture-invariant; a 16-bit character needs exactly one unit.
// A cell that does not convert throws FormatException or OverflowException,
// a row shorter than the header ArgumentOutOfRangeException, a field kind
// that text cannot become InvalidCastException, a header or a read row that
// holds no cells (not an array or object) InvalidOperationException; no list
// is returned then. Cells of any kind are read by their text ("{class}",
// "[array]", "true", "null"); a text value built without a text leaves a
// nullable text field absent and reads as "" elsewhere.

#include <functional>
#include <string_view>

#include "engine/core/reflect/Type.h"
#include "foundation/json/JSONObject.h"

class PackedJsonTable {
public:
    PackedJsonTable() = delete;

    // Reads every row after the header into a record that newRecord()
    // creates (default-constructed, of `type`) and returns the address of.
    // An absent table, one without a list, or with fewer than 2 rows reads nothing.
    static void ReadRows(const engine::Type& type, const JSONObjectPtr& table,
                         const std::function<void*()>& newRecord);

    // Converts one cell text to the field's type and stores it in the record.
    static void SetFieldFromText(const engine::Field& field, void* record, std::string_view text);

    // The boolean reading of a cell text (see above).
    static bool ParseBool(std::string_view text);
};
