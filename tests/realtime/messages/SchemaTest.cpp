// The compiled arena schema against its message table, every golden
// encoding, and the mends over the protobuf runtime: unknown fields are not
// kept, -0.0 is not written, equality and hashes follow the fields.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/messages/GateCommandId.h"
#include "realtime/messages/ModifierEnum.h"
#include "realtime/messages/OnlineState.h"
#include "realtime/messages/PbMessages.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/messages/RoomState.h"
#include "realtime/messages/UnitAttribEnum.h"
#include "realtime/pb.pb.h"

namespace PbM = Zestrun::PbMessages;
using google::protobuf::FieldDescriptorProto;

namespace {

// Upper case, one space between bytes and none at the ends: the golden strings are compared as
// text and must be written the same way.
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::ostringstream s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", bytes[i]);
        s << (i ? " " : "") << b;
    }
    return s.str();
}

// The inverse of Hex. An empty string gives no bytes; a piece that does not start with a hex digit
// makes stoul throw, which fails the test.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    std::istringstream s(hex);
    for (std::string b; s >> b;) out.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
    return out;
}

// Each message in schema order: "Field=number:type", a leading * for a
// repeated field, as the message tables give them.
struct MessageRow {
    const char* name;
    const char* fields;
};
// A row's position is the message's index in the schema, so a new message goes in at its own
// place, not simply at the end. The message, field and repeated totals in the test below then
// change too, and so does the index of CmdPing if the row comes before it.
const MessageRow kSchema[] = {
    {"CmdConnect", "Name=1:string Mode=2:uint32 AccountId=3:uint32 CharInfoId=4:uint32 StartMatchingId=5:uint32"},
    {"RoomOption", "Mode=1:uint32 StageInfoID=2:uint32 RoomId=3:uint32"},
    {"TransformAttrib", "XPos=1:float ZPos=2:float FaceVecX=3:float FaceVecZ=4:float"},
    {"GunAttrib", "GunType=8:uint32 GunDamageLevel=9:uint32 GunReloadLevel=10:uint32 GunSizeLevel=11:uint32 GunFrontLevel=12:uint32 GunSideLevel=13:uint32 GunRearLevel=14:uint32"},
    {"UnitAttrib", "Level=1:uint32 Exp=2:uint32 SkillPoint=3:uint32 BonusExpLevel=4:uint32 CurHP=5:uint32 MaxHP=6:uint32 MoveSpeedLevel=7:uint32 GunAttrib=8:GunAttrib CharInfoID=9:uint32 HawkEyeLevel=10:uint32 DartAuraLevel=11:uint32 SpikingLevel=12:uint32 MagnetLevel=13:uint32 CharStar=14:uint32"},
    {"CreateCharInfo", "PlayerIndex=1:uint32 Name=2:string TransformAttrib=3:TransformAttrib UnitAttrib=4:UnitAttrib ReviveCount=5:uint32 TeamID=6:uint32"},
    {"CmdUnitSnapShot", "PlayerIndex=1:uint32 FrameIndex=2:uint32 MoveVecX=3:float MoveVecZ=4:float CurState=5:uint32 TransformAttrib=6:TransformAttrib Para1=7:uint32 Para2=8:uint32 Para3=9:uint32 ErrorCorrect=10:bool"},
    {"CmdPickCrystal", "PlayerIndex=1:uint32 CrystalEnityId=2:uint32"},
    {"CmdPickHealthPack", "PlayerIndex=1:uint32 HealthPackEnityId=2:uint32"},
    {"LevelUpgradeTypeInfo", "UpgradeType1=1:uint32 UpgradeType2=2:uint32 UpgradeType3=3:uint32"},
    {"CmdLevelUpgrade", "UpgradeTypeIndex=1:uint32"},
    {"CreateCrystalInfo", "CrystalEntityId=1:uint32 TypeIndex=2:uint32 XPos=3:float ZPos=4:float"},
    {"CreateHealthPackInfo", "HealthPackEntityId=1:uint32 XPos=2:float ZPos=3:float"},
    {"CreateWeaponChestInfo", "WeaponChestEntityId=1:uint32 XPos=2:float ZPos=3:float"},
    {"CreateLandmineInfo", "LandmineEntityId=1:uint32 XPos=2:float ZPos=3:float PlayerIndex=4:uint32 LandmineLevel=5:uint32 ExpiredAt=6:uint32 LandmineInfoId=7:uint32"},
    {"CmdRevive", "IsRealRevive=1:bool"},
    {"ReviveInfo", "PlayerIndex=1:uint32 TransformAttrib=2:TransformAttrib UnitAttrib=3:UnitAttrib ReviveCount=4:uint32"},
    {"PlayerLeaveRoomInfo", "PlayerIndex=1:uint32"},
    {"RankInfo", "Id=1:uint32 Score=2:int64 Name=3:string"},
    {"TopRankInfo", "RankInfos=1:*RankInfo"},
    {"MyRankInfo", "Rank=1:int32 Score=2:int64"},
    {"LeaveRange", "PlayerIndex=1:uint32"},
    {"EnterRange", "PlayerIndex=1:uint32 TransformAttrib=2:TransformAttrib"},
    {"CmdWatching", ""},
    {"CmdPing", "Time=1:float"},
    {"AddBuff", "PlayerIndex=1:uint32 BuffIndex=2:uint32 BuffInfoId=3:uint32 ExpiredAt=4:uint32 EffectType=5:uint32 EffectValue1=6:int32"},
    {"RemoveBuff", "PlayerIndex=1:uint32 BuffIndex=2:uint32"},
    {"RoomStateSync", "FrameIndex=1:uint32 TimeLeft=2:int32 RoomState=3:int32"},
    {"CmdTransform", "PlayerIndex=1:uint32"},
    {"CmdTriggerTrap", "PlayerIndex=1:uint32 TrapIndex=2:uint32"},
    {"CmdPickWeaponChest", "PlayerIndex=1:uint32 WeaponChestEnityId=2:uint32"},
    {"InGameAnoncement", "MsgType=1:uint32 intParam1=2:int32 strParam1=3:string"},
    {"SyncCurHp", "PlayerIndex=1:uint32 CurHp=2:uint32"},
    {"SyncLevelExpSP", "PlayerIndex=1:uint32 Level=2:uint32 Exp=3:uint32 SkillPoint=4:uint32"},
    {"CmdReportBulletHit", "PlayerIndex=1:uint32 FrameIndex=2:uint32 VictimPlayerIndex=3:uint32 VictimXPos=4:float VictimZPos=5:float BulletIndex=6:uint32 BulletSubIndex=7:uint32"},
    {"CmdReadyLoading", "Progress=1:uint32"},
    {"CmdReconnect", "Username=1:string Token=2:string"},
    {"CmdListenFriendOnlineStatus", "Action=1:uint32"},
    {"CmdCreateWaitingRoom", ""},
    {"CmdInviteJoinWaitingRoom", "TargetId=1:uint32 WaitingRoomId=2:uint32"},
    {"JoinWaitingRoom", "WaitingRoomId=1:uint32 Others=2:*OtherJoinWaitingRoom"},
    {"OtherJoinWaitingRoom", "Id=1:uint32 Nickname=2:string CharInfoId=3:uint32 WaitingRoomId=4:uint32"},
    {"LeaveWaitingRoom", "WaitingRoomId=1:uint32 TargetId=2:uint32 IsLeader=3:bool"},
    {"InviteJoinWaitingRoom", "Id=1:uint32 Nickname=2:string CharInfoId=3:uint32 WaitingRoomId=4:uint32"},
    {"CmdConfirmJoinWaitingRoom", "WaitingRoomId=1:uint32"},
    {"CmdLeaveWaitingRoom", "WaitingRoomId=1:uint32"},
    {"CmdWaitingRoomStartMatching", ""},
    {"CmdWaitingRoomStopMatching", "StartMatchingId=1:uint32"},
    {"WaitingRoomStartMatchingResult", "StartMatchingId=1:uint32"},
    {"WaitingRoomStopMatchingResult", "StartMatchingId=1:uint32"},
    {"CmdReportOnlineState", "OnlineState=1:uint32"},
    {"OnlineInfoList", "OnlineInfos=1:*OnlineInfo"},
    {"OnlineInfo", "Id=1:uint32 Nickname=2:string CharInfoId=3:uint32 OnlineState=4:uint32"},
    {"OfflineInfo", "Id=1:uint32"},
    {"RetInfo", "RetCode=1:uint32 TransactionId=2:uint32 Data=3:bytes"},
    {"BatchRetInfo", "RetInfos=1:*RetInfo"},
    {"FailResultAction", "Action=1:uint32 Param1=2:uint32"},
    {"CmdAIControlTakeOver", "PlayerIndex=1:uint32"},
    {"UnitDieEvent", "PlayerIndex=1:uint32 KillerPlayerIndex=2:uint32 KillByGunType=3:uint32"},
    {"CmdUseKeycode", "Keycode=1:string"},
    {"JsonDataRequest", "Request=1:string"},
    {"JsonDataResult", "Result=1:string"},
};

// Gives the spelling used in kSchema. A message type arrives with its package, so ".pb.GunAttrib"
// is cut after the last dot to "GunAttrib". A type without a case becomes "other", which no row
// contains, so the comparison fails.
std::string TypeName(const FieldDescriptorProto& f) {
    switch (f.type()) {
        case FieldDescriptorProto::TYPE_UINT32: return "uint32";
        case FieldDescriptorProto::TYPE_INT32: return "int32";
        case FieldDescriptorProto::TYPE_INT64: return "int64";
        case FieldDescriptorProto::TYPE_FLOAT: return "float";
        case FieldDescriptorProto::TYPE_BOOL: return "bool";
        case FieldDescriptorProto::TYPE_STRING: return "string";
        case FieldDescriptorProto::TYPE_BYTES: return "bytes";
        case FieldDescriptorProto::TYPE_MESSAGE: return f.type_name().substr(f.type_name().rfind('.') + 1);
        default: return "other";
    }
}

TEST(SchemaTest, TheCompiledDescriptorHoldsEveryMessageAndFieldInOrder) {
    google::protobuf::FileDescriptorProto file;
    // Any message leads to the file that defines it; the copy as a FileDescriptorProto lets the
    // test read the whole schema as plain data.
    Pb::CmdConnect::descriptor()->file()->CopyTo(&file);
    EXPECT_EQ(file.name(), "pb.proto");
    EXPECT_EQ(file.package(), "pb");
    EXPECT_EQ(file.syntax(), "proto3");
    EXPECT_EQ(file.dependency_size(), 0);
    EXPECT_EQ(file.enum_type_size(), 0);
    EXPECT_FALSE(file.has_options());
    // Fatal because the loop uses the same index for kSchema, which has 62 rows; a longer schema
    // would read past its end.
    ASSERT_EQ(file.message_type_size(), 62);
    int fields = 0, repeated = 0;
    for (int i = 0; i < file.message_type_size(); ++i) {
        const auto& m = file.message_type(i);
        SCOPED_TRACE(m.name());
        EXPECT_EQ(m.name(), kSchema[i].name) << "index " << i;
        // None of the counts can be negative, so a sum of 0 means each is 0. This also rules out
        // proto3 "optional" fields, since protobuf represents each by a oneof of its own.
        EXPECT_EQ(m.nested_type_size() + m.enum_type_size() + m.oneof_decl_size(), 0);
        std::string got;
        for (const auto& f : m.field()) {
            const bool rep = f.label() == FieldDescriptorProto::LABEL_REPEATED;
            repeated += rep;
            // Rebuilds the row's text, for example "RankInfos=1:*RankInfo". One string comparison
            // then covers names, numbers, types, repetition and order together.
            got += (got.empty() ? "" : " ") + f.name() + "=" + std::to_string(f.number()) + ":" + (rep ? "*" : "") +
                   TypeName(f);
        }
        EXPECT_EQ(got, kSchema[i].fields);
        fields += m.field_size();
        // Ties the message table's indices to the order of the descriptor.
        EXPECT_EQ(PbM::MessageAt(i)->name(), m.name());
    }
    EXPECT_EQ(fields, 166);
    // The four are RankInfos, Others, OnlineInfos and RetInfos.
    EXPECT_EQ(repeated, 4);
    EXPECT_EQ(Pb::CmdPing::descriptor()->index(), 24);
    // The first index past the end gives null instead of a message.
    EXPECT_EQ(PbM::MessageAt(62), nullptr);
}

// Builds a message from protobuf's text format, where a sub-message can be written as present but
// empty. A bad text is a non-fatal failure, so the test goes on with whatever was parsed. The
// result has the base type; a test that needs the generated accessors casts it back.
template <class M>
std::unique_ptr<google::protobuf::Message> Make(const std::string& text) {
    auto m = std::make_unique<M>();
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, m.get())) << text;
    return m;
}

TEST(SchemaTest, EveryGoldenEncoding) {
    struct Case {
        std::unique_ptr<google::protobuf::Message> message;
        const char* hex;
    };
    std::vector<Case> cases;
    cases.push_back({Make<Pb::CmdConnect>(""), ""});
    cases.push_back({Make<Pb::CmdConnect>("Mode: 1"), "10 01"});
    // Varints carry seven bits per byte, the lowest first: 12345 is 96 * 128 + 57, so 57 with the
    // continuation bit gives B9 and 96 gives 60. The 18 before them is field 3 times 8 plus wire
    // type 0.
    cases.push_back({Make<Pb::CmdConnect>("Name: 'abc' AccountId: 12345 CharInfoId: 10006"), "0A 03 61 62 63 18 B9 60 20 96 4E"});
    cases.push_back({Make<Pb::CmdConnect>("Name: 'abc' Mode: 1 AccountId: 12345 CharInfoId: 10006 StartMatchingId: 7"),
                     "0A 03 61 62 63 10 01 18 B9 60 20 96 4E 28 07"});
    // Setting a string to empty is the same as not setting it, so no bytes are written for it.
    cases.push_back({Make<Pb::CmdConnect>("Name: '' Mode: 1"), "10 01"});
    cases.push_back({Make<Pb::CmdPing>("Time: 0"), ""});
    // 1.5 is 0x3FC00000, written with the lowest byte first after the key 0D (field 1, wire type
    // 5).
    cases.push_back({Make<Pb::CmdPing>("Time: 1.5"), "0D 00 00 C0 3F"});
    // Negative zero has a bit set, so a test for "all bits zero" would write it; here it has to
    // count as the default.
    cases.push_back({Make<Pb::CmdPing>("Time: -0.0"), ""});
    cases.push_back({Make<Pb::GunAttrib>("GunType: 20001"), "40 A1 9C 01"});
    // A sub-message is its key, 42, its length, 4, and then its own encoding, the same four bytes
    // as in the case before.
    cases.push_back({Make<Pb::UnitAttrib>("GunAttrib { GunType: 20001 }"), "42 04 40 A1 9C 01"});
    cases.push_back({Make<Pb::UnitAttrib>(""), ""});
    // Present but empty still takes a key and a length of 0, which is how the receiver tells it
    // from the absent one above.
    cases.push_back({Make<Pb::UnitAttrib>("GunAttrib { }"), "42 00"});
    cases.push_back({Make<Pb::CmdUnitSnapShot>("CurState: 1 TransformAttrib { }"), "28 01 32 00"});
    cases.push_back({Make<Pb::CmdUnitSnapShot>("ErrorCorrect: true"), "50 01"});
    cases.push_back({Make<Pb::CmdUnitSnapShot>("ErrorCorrect: false"), ""});
    // The dropped -0.0 has to be missing from the length as well: a 5 here in place of 0 would
    // make the receiver read past the end.
    cases.push_back({Make<Pb::CmdUnitSnapShot>("TransformAttrib { XPos: -0.0 }"), "32 00"});
    cases.push_back({Make<Pb::CmdTriggerTrap>("PlayerIndex: 3"), "08 03"});
    // 300 is 2 * 128 + 44, giving AC 02. The flag at the end is written only when true, as the
    // next case shows.
    cases.push_back({Make<Pb::LeaveWaitingRoom>("WaitingRoomId: 5 TargetId: 300 IsLeader: true"), "08 05 10 AC 02 18 01"});
    cases.push_back({Make<Pb::LeaveWaitingRoom>("WaitingRoomId: 5 TargetId: 300"), "08 05 10 AC 02"});
    cases.push_back({Make<Pb::JoinWaitingRoom>("Others { }"), "12 00"});
    cases.push_back({Make<Pb::JoinWaitingRoom>(""), ""});
    cases.push_back({Make<Pb::InviteJoinWaitingRoom>("Id: 1 WaitingRoomId: 2"), "08 01 20 02"});
    cases.push_back({Make<Pb::CmdListenFriendOnlineStatus>("Action: 1"), "08 01"});
    cases.push_back({Make<Pb::CmdReportOnlineState>("OnlineState: 0"), ""});
    cases.push_back({Make<Pb::CmdReportOnlineState>("OnlineState: 1"), "08 01"});
    cases.push_back({Make<Pb::OnlineInfo>("Id: 7 OnlineState: 1"), "08 07 20 01"});
    cases.push_back({Make<Pb::OnlineInfoList>("OnlineInfos { Id: 7 OnlineState: 1 }"), "0A 04 08 07 20 01"});
    // A negative int32 is widened to 64 bits before it is encoded, so -1 takes ten bytes, not
    // five.
    cases.push_back({Make<Pb::MyRankInfo>("Rank: -1"), "08 FF FF FF FF FF FF FF FF FF 01"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message->GetTypeName() + " " + c.message->ShortDebugString());
        const std::vector<uint8_t> bytes = PbM::Encode(*c.message);
        EXPECT_EQ(Hex(bytes), c.hex);
        // And back: decoding gives an equal message.
        std::unique_ptr<google::protobuf::Message> back(c.message->New());
        ASSERT_TRUE(PbM::Decode(bytes, *back));
        // Holds for the -0.0 cases too: they come back as +0.0, and Equals compares floats as
        // numbers.
        EXPECT_TRUE(PbM::Equals(*back, *c.message));
    }
}

TEST(SchemaTest, DecodingDropsWhatTheSchemaDoesNotDefine) {
    Pb::CmdConnect c;
    // 12 is field 2 with wire type 2, but Mode is a varint. The three bytes after the length are
    // skipped like an unknown field, and Mode keeps the 1 read before them.
    ASSERT_TRUE(PbM::Decode(FromHex("10 01 12 03 61 62 63"), c));
    EXPECT_EQ(c.mode(), 1u);
    EXPECT_EQ(c.name(), "");
    EXPECT_EQ(Hex(PbM::Encode(c)), "10 01");
    // Field 99, unknown: read past and not kept.
    ASSERT_TRUE(PbM::Decode(FromHex("98 06 05 10 02"), c));
    EXPECT_EQ(Hex(PbM::Encode(c)), "10 02");

    // Malformed payloads fail and leave an empty message.
    for (const char* bad : {"0A 05 61", "08", "0C", "08 FF FF FF FF FF FF FF FF FF FF 01"}) {
        // In turn: a string that announces five bytes and has one, a key without a value, an
        // end-group without its start, and a varint of eleven bytes where ten is the limit.
        SCOPED_TRACE(bad);
        Pb::CmdConnect m;
        // Set beforehand so that the size check proves a failed Decode clears old content and does
        // not merely add none.
        m.set_mode(3);
        EXPECT_FALSE(PbM::Decode(FromHex(bad), m));
        EXPECT_EQ(m.ByteSizeLong(), 0u);
    }
}

// Protobuf reports a string that is not UTF-8 once per field, straight to
// the standard error; a peer's frames must not reach it that way.
TEST(SchemaTest, ProtobufNoticesBecomeOneEngineWarningPerMessage) {
    engine::LogCapture log;
    // Protobuf's own reporting goes to the standard error, so it is captured to show that nothing
    // arrives there.
    testing::internal::CaptureStderr();
    // Both strings of a reconnect are not UTF-8, in three frames.
    for (int frame = 0; frame < 3; ++frame) {
        Pb::CmdReconnect m;
        // Proto3 requires strings to be valid UTF-8 when parsing, so the decode fails although the
        // lengths are right.
        EXPECT_FALSE(PbM::Decode(FromHex("0A 02 FF FE 12 02 C3 28"), m));
    }
    Pb::CmdReconnect both;
    both.set_username("\xFF\xFE");
    both.set_token("\xC3\x28");
    // Encoding is not refused: the bad bytes are written as they are, and only a warning tells of
    // them.
    EXPECT_EQ(Hex(PbM::Encode(both)), "0A 02 FF FE 12 02 C3 28");
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText, "");
    // Three decodes and one encode give one warning each, although each message holds two bad
    // strings.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "pb.CmdReconnect"), 4);
    // The total equals the count above, so nothing else was logged at any level.
    EXPECT_EQ(log.Entries().size(), 4u);
}

TEST(SchemaTest, EqualityHashesAndClones) {
    auto a = Make<Pb::CreateCharInfo>("PlayerIndex: 4 Name: 'x' UnitAttrib { Level: 3 GunAttrib { GunType: 2 } }");
    auto b = Make<Pb::CreateCharInfo>("PlayerIndex: 4 Name: 'x' UnitAttrib { Level: 3 GunAttrib { GunType: 2 } }");
    EXPECT_TRUE(PbM::Equals(*a, *b));
    EXPECT_EQ(PbM::GetHashCode(*a), PbM::GetHashCode(*b));
    // Fixes the hash of a message with no field set at 1.
    EXPECT_EQ(PbM::GetHashCode(Pb::CmdConnect()), 1);

    std::unique_ptr<google::protobuf::Message> clone(a->New());
    clone->CopyFrom(*a);
    EXPECT_TRUE(PbM::Equals(*clone, *a));
    // Changes a value two levels down, where a copy that shared its sub-messages would change the
    // original as well.
    static_cast<Pb::CreateCharInfo&>(*clone).mutable_unitattrib()->mutable_gunattrib()->set_guntype(9);
    EXPECT_FALSE(PbM::Equals(*clone, *a)) << "the clone shares its sub-message";
    EXPECT_EQ(static_cast<Pb::CreateCharInfo&>(*a).unitattrib().gunattrib().guntype(), 2u);

    // Absent equals only absent; present-but-empty is a difference.
    Pb::UnitAttrib none, empty;
    // Calling the mutable accessor is enough to make the sub-message present, with no field in it
    // set.
    empty.mutable_gunattrib();
    EXPECT_FALSE(PbM::Equals(none, empty));
    EXPECT_NE(PbM::GetHashCode(none), PbM::GetHashCode(empty));

    // Floats compare as numbers: -0.0 equals +0.0, NaN equals nothing.
    Pb::CmdPing p, q;
    p.set_time(-0.0f);
    EXPECT_TRUE(PbM::Equals(p, q));
    // Equal messages must have equal hashes, so the hash cannot be taken from the raw bits, which
    // differ between the two zeros.
    EXPECT_EQ(PbM::GetHashCode(p), PbM::GetHashCode(q));
    Pb::CmdPing nan1, nan2;
    nan1.set_time(std::nanf(""));
    nan2.set_time(std::nanf(""));
    // The two NaNs are made the same way, so a comparison of bits would wrongly call the messages
    // equal.
    EXPECT_FALSE(PbM::Equals(nan1, nan2));

    Pb::TopRankInfo one, two;
    one.add_rankinfos()->set_id(1);
    two.add_rankinfos()->set_id(1);
    two.add_rankinfos()->set_id(2);
    // The first elements match, so it is the number of elements that has to make the difference.
    EXPECT_FALSE(PbM::Equals(one, two));
    // Both are empty and would encode to the same zero bytes; the type alone tells them apart.
    EXPECT_FALSE(PbM::Equals(Pb::CmdPing(), Pb::CmdReadyLoading()));
}

TEST(SchemaTest, JsonTextNamesTheFieldsAsWritten) {
    auto a = Make<Pb::InGameAnoncement>("MsgType: 1 intParam1: -3 strParam1: 'hi'");
    // The mixed capitals of MsgType and intParam1 have to survive unchanged, and the fields follow
    // the schema's order.
    EXPECT_EQ(PbM::ToJson(*a), R"({"MsgType":1,"intParam1":-3,"strParam1":"hi"})");
}

TEST(SchemaTest, TheArenaEnumsAreReflectedWithTheirNames) {
    // The names are looked up by number, so renumbering an enumerator fails here even if its name
    // stays.
    EXPECT_EQ(engine::TypeOf<Zestrun::RoomMode>()->EnumName(1), "ROOM_MODE_TEAM_BATTLE");
    EXPECT_EQ(engine::TypeOf<Zestrun::RoomState>()->EnumName(3), "ROOM_STATE_FINISHED");
    EXPECT_EQ(engine::TypeOf<Zestrun::UnitAttribEnum>()->EnumName(12), "UAE_MAGNET");
    EXPECT_EQ(engine::TypeOf<Zestrun::ModifierEnum>()->EnumName(7), "MODIFIER_LAST");
    EXPECT_EQ(engine::TypeOf<Zestrun::GateCommandId>()->EnumName(6), "RECONNECT");
    EXPECT_EQ(engine::TypeOf<Zestrun::GateCommandId>()->EnumName(16), "HTTP_REQUEST");
    EXPECT_EQ(engine::TypeOf<Zestrun::OnlineState>()->EnumName(1), "IN_BATTLE");
    // The sizes catch an enumerator added or lost that the lookups above do not touch.
    // GateCommandId has 15 values although 16 is one of its numbers, so the size cannot be read
    // off the highest number.
    EXPECT_EQ(engine::TypeOf<Zestrun::GateCommandId>()->EnumValues().size(), 15u);
    EXPECT_EQ(engine::TypeOf<Zestrun::UnitAttribEnum>()->EnumValues().size(), 13u);
}

}  // namespace
