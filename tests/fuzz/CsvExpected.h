#pragma once
// The errors the CSV table and serializer document: a fuzz target runs a
// step through Expecting, and any other exception ends the run. Included by
// the CSV fuzz targets only.

#include "engine/core/errors/Exceptions.h"

namespace fuzz_csv {

template <class F>
void Expecting(F&& f) {
    try {
        f();
    } catch (const ArgumentException&) {  // out of range, duplicate column, bad count
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    } catch (const KeyNotFoundException&) {
    } catch (const InvalidOperationException&) {
    } catch (const InvalidCastException&) {
    } catch (const NotSupportedException&) {
    }
}

}  // namespace fuzz_csv

// Every thrown exception makes ASan scan its whole fake stack (the frames
// it keeps to find uses of a stack after return); these readers throw on
// each refused cell, and that scan took more than half of a run. Each fuzz
// target is one source file, so this is defined once per program.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=0"; }
