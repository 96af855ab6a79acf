#pragma once
// NewTarvoAgent — the server's display rule of one advert place, by the
// place's name.
//
// CanDisplay answers false with the publisher's advert plug-in switched off
// (GameConfig::EnablePavikMob), before the party lesson is done, without a
// server row for the place, or once today's displays reached the row's
// daily limit (-1: none). Otherwise it is true when the rate is ignored;
// else the rate (the paying player's when the profile holds a purchase, 0
// never shows) is rolled each query: a draw of 1..99 at most the rate
// shows. The day's count is the low 8 bits of the profile's entry whose
// upper bits are the row's Id (an Id beyond 24 bits keeps its low 24).
// Display counts one display when CanDisplay allows it; the count stops at
// 255, so it never carries into the Id's bits.

#include <cstdint>
#include <memory>
#include <string>

class NewTarvoData;

class NewTarvoAgent {
public:
    explicit NewTarvoAgent(std::string identifier) : m_Identifier(std::move(identifier)) {}

    const std::string& GetIdentifier() const { return m_Identifier; }
    // The first server row for the place (case ignored), or null.
    std::shared_ptr<NewTarvoData> NewTarvoData() const;
    bool CanDisplay(bool ignoreDisplayRate) const;
    // CanDisplay, and when true today's count of the row goes up by one and the profile is marked dirty.
    bool Display(bool ignoreDisplayRate) const;

    static constexpr int32_t MAX_DAY_COUNT = 255;  // the most the counter's 8 bits hold

private:
    std::string m_Identifier;  // the place's name
};
