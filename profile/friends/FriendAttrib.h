#pragma once
// FriendAttrib — a friend's or rival's snapshot (name, level, party) for the
// friend challenge. The profile only holds an array of them and reads none
// of their fields; the friend features fill it in.

class FriendAttrib {
public:
    virtual ~FriendAttrib() = default;
};
