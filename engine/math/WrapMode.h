#pragma once
// engine::WrapMode — what a curve (or clip) does outside its time range.

namespace engine {

enum class WrapMode : int {
    Default = 0,       // the owner's default; for curves the same as Clamp
    Once = 1,          // hold the end value (for curves the same as Clamp)
    Clamp = 1,         // hold the end value
    Loop = 2,          // start again from the beginning
    PingPong = 4,      // run back and forth between the ends
    ClampForever = 8,  // hold the end value for ever
};

}  // namespace engine
