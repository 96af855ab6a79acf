/*
 * Converts between float and byte colours and blends the byte form. ToByte and Blend do the
 * narrowing, and both bring the value into 0..255 before the cast, because converting an
 * out-of-range float to an integer type is undefined. They differ in rounding: conversion goes to
 * the nearest byte, blending cuts the fraction off.
 */
#include "engine/math/Color32.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A channel of 0.5 scales to 127.5 and becomes 128, the even neighbour.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f)); }

// An interpolated channel, truncated and kept inside the byte range (an
// unclamped t may leave it).
uint8_t Blend(uint8_t from, uint8_t to, float t) {
    // From 10 to 20 with t = 0.75 gives 17.5, cut to 17.
    const float v = std::trunc(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

uint8_t Color32::operator[](int index) const {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Color32 index out of range");
    }
}

uint8_t& Color32::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Color32 index out of range");
    }
}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& from, const Color32& to, float t) {
    // With t = 2, a channel going from 100 to 200 reaches 300 and is held at 255.
    return {Blend(from.r, to.r, t), Blend(from.g, to.g, t), Blend(from.b, to.b, t), Blend(from.a, to.a, t)};
}

std::string Color32::ToString() const {
    // to_string takes the bytes as integers, so they print as numbers and not as characters.
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

}  // namespace engine
