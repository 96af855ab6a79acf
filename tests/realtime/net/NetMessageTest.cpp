// The frame codec: golden frames both ways, the asymmetric lengths, what is
// dropped and what is refused, and the binary rank rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/net/NetCommandId.h"
#include "realtime/net/NetMessage.h"
#include "realtime/net/RankRows.h"
#include "realtime/pb.pb.h"

using Zestrun::NetMessage;

namespace {

using Bytes = std::vector<uint8_t>;

// Pins the exact bytes of the frame codec and of the binary rank rows by comparing them with
// hand-written arrays. Both frame headers are little-endian, but the length field counts
// differently by direction: ToBytes writes payload plus 2, while FromBytes expects payload plus 4,
// so a frame from one does not round-trip through the other. Unusable input to a reader gives an
// empty result and a warning, while unusable arguments to the writer throw. The rank rows are read
// through a BinaryReader into a TopRankInfo.
TEST(NetMessageTest, FramesAreWrittenWithPayloadPlusTwo) {
    Pb::CmdPing ping;
    EXPECT_EQ(NetMessage::ToBytes(0, ping), (Bytes{0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(NetMessage::cmdLen, 2);
    ping.set_time(1.5f);
    // The payload is protobuf: 0x0D is field 1 with the 32-bit wire type, then 1.5f (0x3FC00000)
    // with its low byte first. That is 5 bytes, so the length is 7.
    EXPECT_EQ(NetMessage::ToBytes(0, ping), (Bytes{0x07, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0xC0, 0x3F}));
    EXPECT_EQ(NetMessage::ToBytes(23, Bytes{1, 2, 3}), (Bytes{0x05, 0x00, 0x17, 0x00, 1, 2, 3}));
    EXPECT_EQ(NetMessage::ToBytes(23, nullptr), (Bytes{0x02, 0x00, 0x17, 0x00}));
    // The last two arguments are an offset and a count: from index 1, two bytes, so 8 and 7 are
    // framed and the length is 2 + 2.
    EXPECT_EQ(NetMessage::ToBytes(7, Bytes{9, 8, 7, 6}, 1, 2), (Bytes{0x04, 0x00, 0x07, 0x00, 8, 7}));
    EXPECT_EQ(NetMessage::ToBytes(300, Bytes{}), (Bytes{0x02, 0x00, 0x2C, 0x01})) << "any id is framed";
    // The transaction form: payload + 4, transaction id before the command.
    EXPECT_EQ(NetMessage::ToBytes(uint16_t{5}, uint16_t{23}, Bytes{1}), (Bytes{0x05, 0x00, 5, 0, 23, 0, 1}));
    EXPECT_EQ(NetMessage::ToBytes(uint16_t{5}, uint16_t{0}, ping),
              (Bytes{0x09, 0x00, 5, 0, 0, 0, 0x0D, 0x00, 0x00, 0xC0, 0x3F}));
}

TEST(NetMessageTest, FramesAreReadWithPayloadPlusFour) {
    struct Case {
        Bytes frame;
        uint16_t id;
        Bytes data;
    };
    // The first case has length 7, and 7 - 4 gives three payload bytes. In the third, length 5
    // leaves one, so 8 and 7 are not read.
    const Case cases[] = {
        {{0x07, 0x00, 0x17, 0x00, 1, 2, 3}, 23, {1, 2, 3}},
        {{0x04, 0x00, 0x02, 0x00}, 2, {}},
        {{0x05, 0x00, 0x01, 0x00, 9, 8, 7}, 1, {9}},  // bytes past the length are ignored
        {{0x04, 0x00, 0xFF, 0xFF}, 0xFFFF, {}},
    };
    for (const Case& c : cases) {
        auto command = NetMessage::FromBytes(c.frame);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->Id, c.id);
        EXPECT_EQ(command->Data, c.data);
    }
    // With a transaction id the length read is payload + 6: here 7 - 6 leaves one byte of data,
    // and the trailing 2 is ignored.
    auto t = NetMessage::FromBytesWithTransactionId({0x07, 0x00, 4, 0, 23, 0, 1, 2});
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->TransactionId, 4);
    EXPECT_EQ(t->Id, 23);
    EXPECT_EQ(t->Data, Bytes{1});
}

TEST(NetMessageTest, MalformedFramesAreDroppedWithAWarning) {
    // In order: no bytes, a header cut short, a length of 3 below the minimum of 4, a length of 0,
    // and a length of 8 that needs four payload bytes where three follow.
    const Bytes frames[] = {{}, {0x04, 0x00, 0x00}, {0x03, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00},
                            {0x08, 0x00, 0x00, 0x00, 1, 2, 3}};
    for (const Bytes& f : frames) {
        engine::LogCapture log;
        EXPECT_FALSE(NetMessage::FromBytes(f).has_value()) << f.size();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "frame dropped"), 1);
    }
    // The same limits two bytes higher: a header cut to five bytes, a length of 5 below the
    // minimum of 6, and a length of 9 with one payload byte instead of three.
    const Bytes transactions[] = {{0x06, 0x00, 0, 0, 0}, {0x05, 0x00, 0, 0, 0, 0}, {0x09, 0x00, 0, 0, 0, 0, 1}};
    for (const Bytes& f : transactions) {
        engine::LogCapture log;
        EXPECT_FALSE(NetMessage::FromBytesWithTransactionId(f).has_value());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "transaction frame dropped"), 1);
    }
}

TEST(NetMessageTest, WhatAFrameCannotHoldIsAnArgumentError) {
    // The length field has 16 bits and holds payload + 2, so the largest payload is 65535 - 2 =
    // 65533 bytes.
    const Bytes largest(NetMessage::kMaxPayload);
    EXPECT_EQ(NetMessage::ToBytes(1, largest).size(), largest.size() + 4);
    EXPECT_EQ(NetMessage::cmdLen, 65535);
    EXPECT_THROW(NetMessage::ToBytes(1, Bytes(NetMessage::kMaxPayload + 1)), ArgumentException);
    EXPECT_THROW(NetMessage::ToBytes(uint16_t{1}, uint16_t{1}, Bytes(NetMessage::kMaxTransactionPayload + 1)),
                 ArgumentException);
    EXPECT_EQ(NetMessage::ToBytes(uint16_t{1}, uint16_t{1}, Bytes(NetMessage::kMaxTransactionPayload)).size(),
              NetMessage::kMaxTransactionPayload + 6);
    const Bytes four{1, 2, 3, 4};
    EXPECT_THROW(NetMessage::ToBytes(1, four, -1, 1), ArgumentException);
    EXPECT_THROW(NetMessage::ToBytes(1, four, 0, -1), ArgumentException);
    EXPECT_THROW(NetMessage::ToBytes(1, four, 3, 2), ArgumentException);
    // An offset past the end is refused even with a count of 0, while an offset equal to the size
    // is accepted and frames an empty payload.
    EXPECT_THROW(NetMessage::ToBytes(1, four, 5, 0), ArgumentException);
    EXPECT_EQ(NetMessage::ToBytes(1, four, 4, 0).size(), 4u);
}

TEST(NetMessageTest, CommandIdsHaveTheirNames) {
    const auto* type = engine::TypeOf<Zestrun::NetCommandId>();
    EXPECT_EQ(type->EnumValues().size(), 49u);
    EXPECT_EQ(type->EnumName(0), "SYS_PLAYER_PING");
    EXPECT_EQ(type->EnumName(23), "SYS_PLAYER_MOVE");
    EXPECT_EQ(type->EnumName(26), "SYS_PLAYER_BULLET_SHOT");
    EXPECT_EQ(type->EnumName(42), "SYS_IN_GAME_ANONCEMENT");
    EXPECT_EQ(type->EnumName(48), "SYS_AI_BULLET_SHOT");
}

TEST(RankRowsTest, RowsReadAndTheirEndsOfInput) {
    Zestrun::TopRankInfo list;
    // One row: a count byte, a four-byte id of 7, a four-byte score of 0x012C = 300, then a length
    // byte and the name.
    Bytes one{0x01, 0x07, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x03, 'a', 'b', 'c'};
    Zestrun::BinaryReader reader(one);
    list.ReadBytes(reader);
    ASSERT_EQ(list.RankInfos.size(), 1u);
    EXPECT_EQ(list.RankInfos[0]->Id, 7u);
    EXPECT_EQ(list.RankInfos[0]->Score, 300);
    EXPECT_EQ(list.RankInfos[0]->Name, "abc");

    Bytes none{0x00};
    Zestrun::BinaryReader r0(none);
    // The same list is read again on purpose: ReadBytes must replace the earlier row, not append
    // to it.
    list.ReadBytes(r0);
    EXPECT_TRUE(list.RankInfos.empty());

    struct Case {
        const char* what;
        Bytes bytes;
        bool throws;      // the reader's end-of-input error reaches the caller
        std::string name; // else the name read
    };
    // Running out of input inside a number throws, but a name cut short keeps the bytes that are
    // there: length 5 with two bytes left gives "ab". An invalid UTF-8 byte becomes U+FFFD, which
    // is EF BF BD.
    const Case cases[] = {
        {"no count", {}, true, ""},
        {"inside the id", {0x01, 0x07, 0}, true, ""},
        {"inside the score", {0x01, 0x07, 0, 0, 0, 0x2C}, true, ""},
        {"before the name length", {0x01, 0x07, 0, 0, 0, 0x2C, 0x01, 0, 0}, true, ""},
        {"inside the name", {0x01, 0x07, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x05, 'a', 'b'}, false, "ab"},
        {"an empty name", {0x01, 0x07, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x00}, false, ""},
        {"bad UTF-8", {0x01, 0x07, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x03, 'a', 0xFF, 'b'}, false, "a\xEF\xBF\xBD" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zestrun::TopRankInfo t;
        Zestrun::BinaryReader r(c.bytes);
        if (c.throws) {
            EXPECT_THROW(t.ReadBytes(r), EndOfStreamException);
        } else {
            t.ReadBytes(r);
            ASSERT_EQ(t.RankInfos.size(), 1u);
            EXPECT_EQ(t.RankInfos[0]->Name, c.name);
        }
    }
}

}  // namespace
