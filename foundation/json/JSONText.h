#pragma once
// JSONText — the text of a JSON string or a number's source token: absent,
// or a run of UTF-8 bytes.
//
// Texts read from a reply live in the reply's arena, next to their values,
// so reading a string or a token costs a copy into memory that is freed
// with the arena, not a heap block per text. Texts set through the value
// API are owned copies on the heap. Copying or moving a text makes an owned
// copy (an arena text may not outlive its arena), except that an owned text
// moves as it is. It reads like std::optional<std::string>: a truth test,
// has_value, *, value_or, and it converts to that type.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class JSONText {
public:
    JSONText() noexcept = default;
    JSONText(std::nullopt_t) noexcept {}
    JSONText(std::string_view text) { Own(text); }
    JSONText(const char* text) {  // a null pointer is an absent text
        if (text) Own(text);
    }
    JSONText(const std::string& text) { Own(text); }
    JSONText(const std::optional<std::string>& text) {
        if (text) Own(*text);
    }
    JSONText(const JSONText& other) {
        if (other.state() != State::Absent) Own(other.view());
    }
    JSONText(JSONText&& other) {
        if (other.state() == State::Owned) {
            Take(other);
        } else if (other.state() == State::Arena) {
            Own(other.view());
        }
    }
    JSONText& operator=(const JSONText& other) {
        if (this != &other) JSONText(other).swap(*this);
        return *this;
    }
    JSONText& operator=(JSONText&& other) {
        if (this != &other) JSONText(std::move(other)).swap(*this);
        return *this;
    }
    ~JSONText() { Free(); }

    // Makes this text a view of text in a reader's arena that lives as long
    // as the value holding this text (reader only).
    void SetInArena(const char* data, std::size_t size) noexcept {
        Free();
        m_data = data;
        Set(size, State::Arena);
    }

    bool has_value() const noexcept { return state() != State::Absent; }
    explicit operator bool() const noexcept { return has_value(); }
    // The text; the empty text when absent.
    std::string_view view() const noexcept { return {m_data ? m_data : "", m_sizeAndState & kSizeMask}; }
    std::string_view operator*() const noexcept { return view(); }
    std::string value_or(std::string_view absent) const { return std::string(has_value() ? view() : absent); }
    operator std::optional<std::string>() const {
        return has_value() ? std::optional<std::string>(std::in_place, view()) : std::nullopt;
    }

    void reset() noexcept {
        Free();
        m_data = nullptr;
        m_sizeAndState = 0;
    }
    void swap(JSONText& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_sizeAndState, other.m_sizeAndState);
    }

    friend bool operator==(const JSONText& a, const JSONText& b) noexcept {
        return a.has_value() == b.has_value() && a.view() == b.view();
    }
    friend bool operator==(const JSONText& a, const std::optional<std::string>& b) noexcept {
        return a.has_value() == b.has_value() && (!b || a.view() == *b);
    }
    friend bool operator==(const JSONText& a, std::string_view b) noexcept { return a.has_value() && a.view() == b; }
    friend bool operator==(const JSONText& a, const char* b) noexcept { return a == std::string_view(b); }

private:
    enum class State : std::size_t { Absent = 0, Arena = 1, Owned = 2 };
    static constexpr int kStateShift = 62;                                    // the state sits in the top two bits
    static constexpr std::size_t kSizeMask = (std::size_t(1) << kStateShift) - 1;  // the size in the rest

    State state() const noexcept { return static_cast<State>(m_sizeAndState >> kStateShift); }
    void Set(std::size_t size, State state) noexcept {
        m_sizeAndState = (size & kSizeMask) | (static_cast<std::size_t>(state) << kStateShift);
    }

    void Own(std::string_view text) {
        char* copy = new char[text.size() + 1];
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        m_data = copy;
        Set(text.size(), State::Owned);
    }
    void Take(JSONText& other) noexcept {
        m_data = std::exchange(other.m_data, nullptr);
        m_sizeAndState = std::exchange(other.m_sizeAndState, 0);
    }
    void Free() noexcept {
        if (state() == State::Owned) delete[] m_data;
    }

    const char* m_data = nullptr;    // the bytes, or null when absent
    std::size_t m_sizeAndState = 0;  // number of bytes, and where they live (State) in the top bits
};
