// The profile's save file: writing it, reading and checking it, and the
// profile record inside it.
//
//     Nembo-Brawlden-CN                  header
//     26                                 save version
//     {gameLocalUid,"name",...}          the profile as one save-text record
//     <Base64 of HMAC-MD5(line 3)>       24 characters
//
// The record's values are listed once, in write order, in AppendSaveString;
// LoadSaveString reads the same order, each value of a version newer than
// the file taking its fixed default. A read fills a list of pending
// assignments and applies them only after the closing "}" was read, so a
// record that fails anywhere leaves the profile exactly as it was.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <system_error>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/time/TimeSpan.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/ReadFile.h"
#include "foundation/config/GameConfig.h"
#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/Inventory.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/StageProgress.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/KeycodeUsed.h"

namespace {

// The default for dates added in versions 14, 16, 18 and 20 when the file is older than that.
// Other added dates default to now or today, so the choice is made field by field.
const engine::DateTime kEpoch1970(1970, 1, 1, engine::DateTimeKind::Local);

// The number of a stored id text: 0 for none. An id that is not a decimal
// number (the friend server's account id is outside input) is written as 0
// with an error, so one bad id never stops every later save.
int64_t IdNumber(const engine::Text& id, const char* what) {
    // A null text and an empty text are both stored as 0.
    if (!id || id->empty()) return 0;
    int64_t value = 0;
    const std::string& text = *id;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text. "123" gives 123, while "12ab", " 12" and a value
    // beyond 64 bits all fall through to the error and become 0.
    if (ec == std::errc() && end == text.data() + text.size()) return value;
    engine::Log::Error(std::string("saveGame: ") + what + " is not a decimal number; saved as 0");
    return 0;
}

// A stored battle or versus supporter id: 0 means none (the empty text).
engine::Text OptionalId(int64_t value) { return value == 0 ? std::string() : std::to_string(value); }

// Line 2: a decimal 32-bit number, spaces and a sign allowed around it.
bool ParseVersion(std::string_view text, int32_t& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus sign, so a plus is removed by hand. A negative
    // number parses here and is turned down by loadGame, which demands a version above 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // The digits must reach the end of the trimmed text: " 26 " gives 26, but "26x" fails, and so
    // does a number too large for 32 bits.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The file's lines: ended by LF, CR or CR LF; a final terminator ends the
// last line and starts no empty one. A leading byte-order mark is dropped.
std::vector<std::string_view> SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // The lines are views into the caller's buffer, not copies. That buffer must stay alive and
    // unchanged for as long as the lines are used.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one terminator. Without the extra step "A\r\nB" would give A, an empty
        // line and B, which would shift the record and the digest to the wrong positions.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text left after the last terminator is a line too, so "A\nB" and "A\nB\n" both give A and B.
    // An empty line in the middle is kept: "A\n\nB" gives three lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Skips a retired record list: the count's elements whatever their layout.
void SkipRetiredList(SaveDeserializer& d) {
    // A negative count means that no list was opened, so there are no elements and no closing mark
    // to read. Otherwise the end must be consumed as well, or the next value would be read from
    // the wrong place.
    const int32_t count = d.readArrayStart();
    if (count < 0) return;
    for (int32_t i = 0; i < count; ++i) d.skipValue();
    d.readArrayEnd();
}

// Turns a stored nil list into an empty one. LoadSaveString uses it where nil should clear the
// field, and setUnlessNil where nil should leave the field alone.
template <class T>
std::vector<T> OrEmpty(std::optional<std::vector<T>> list) {
    return list ? std::move(*list) : std::vector<T>();
}

}  // namespace

// ---- the key ----------------------------------------------------------------

std::string Inventory::generateHmackey(int32_t saveVersion) {
    (void)saveVersion;  // every version shares one key
    // A key of the wrong length throws instead of producing a digest. Both callers run inside a
    // try block: saveGame logs the error and writes nothing, and loadGame refuses the file.
    std::string key = GameConfig::GetBuildSetting(SAVE_DIGEST_KEY_SETTING);
    if (key.size() != SAVE_KEY_BYTES)
        throw InvalidOperationException(std::string("The build setting ") + SAVE_DIGEST_KEY_SETTING + " must be " +
                                        std::to_string(SAVE_KEY_BYTES) + " bytes long");
    return key;
}

// The regular place of the save. loadGame reads this path, and the two methods for refused files
// start from it; saveGame asks currentSavePath() instead, since a run may have been redirected by
// SaveBesideRefusedFile.
std::filesystem::path Inventory::SaveFilePath() {
    return engine::Folders::PersistentDataPath() / saveFilename;
}

// ---- writing ------------------------------------------------------------------

std::string Inventory::BuildSaveFileText() {
    // The header and version go first into the writer's own buffer, so the
    // record is written in place and the file is never copied whole.
    SaveSerializer serializer;
    // A reference to the serializer's own buffer: what is appended here and what writeClassObject
    // appends end up in the same string, in call order.
    std::string& text = serializer.strBld;
    // Sized from the previous save plus 4096 bytes of slack, so a profile that grew a little since
    // then is written without moving the buffer.
    text.reserve(m_LastSaveBytes + 4096);
    text.append(SAVE_HEADER).push_back('\n');
    text.append(std::to_string(SAVE_VERSION)).push_back('\n');
    // Kept as an offset, not a pointer or view, because the buffer may be reallocated while the
    // record is appended.
    const size_t recordStart = text.size();
    serializer.writeClassObject(*this);
    const std::string_view record = std::string_view(text).substr(recordStart);
    // HMAC-MD5 gives 16 bytes. Base64 turns the first 15 into 20 characters and the last one into
    // 4 more with padding, 24 in all.
    const std::string digest = Base64::Encode(Hash::hmacMd5(generateHmackey(SAVE_VERSION), record));
    text.push_back('\n');
    text.append(digest).push_back('\n');
    m_LastSaveBytes = text.size();
    // text is a reference to a member of the local serializer, so a plain return would copy the
    // whole file text. The move hands the buffer over, and the serializer is not used again.
    return std::move(text);
}

// A local uid of 0 marks a profile that is not to be saved. Otherwise the complete text is built
// in memory, the password goes to the credential store, and the file is replaced last. Failures to
// build or write are logged and not reported to the caller.
void Inventory::saveGame() {
    if (gameLocalUid == 0) {
        engine::Log::Info("saveGame skipped");
        return;
    }
    const std::filesystem::path path = currentSavePath();
    std::string text;
    try {
        // Building comes before anything is stored, so an exception, such as one for a wrong key
        // length, leaves both the credential store and the existing file untouched.
        text = BuildSaveFileText();
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("saveGame fail ") + e.what());
        return;
    }
    // The password lives in the credential store only, written when it changed.
    if (playerUniquePw && engine::CredentialStore::Get(PLAYER_UNIQUE_PW_KEY) != playerUniquePw)
        engine::CredentialStore::Set(PLAYER_UNIQUE_PW_KEY, *playerUniquePw);
    // The profile is rewritten in every frame it changes, so only its first
    // write pays for the folder's flush: a crash may bring back the previous
    // complete save, never a damaged one.
    std::string error;
    // The password is stored before this write, so it is kept even when the file cannot be
    // replaced. On failure the error text is logged and the method ends normally.
    if (!engine::AtomicWrite(path, text, &error, engine::FileAccess::Shared, engine::FolderSync::WhenCreated))
        engine::Log::Info("saveGame fail " + error);
}

// The position of a value is its only identity in the file; no names are written. A new value
// therefore goes at the end under a raised SAVE_VERSION, with a matching branch in LoadSaveString
// that supplies a default for older files. The slot numbers in both methods must agree.
void Inventory::AppendSaveString(SaveSerializer& s) const {
    // Reading the VIP level may expire it (which changes the profile and
    // marks it dirty for the next frame), so the write goes through the
    // non-const property.
    Inventory& self = const_cast<Inventory&>(*this);
    s.writeInt(gameLocalUid);                                   // 1
    s.writeString(playerName);                                  // 2
    // Account ids are held as text but stored as numbers. An empty id is written as 0 and comes
    // back as the text "0", unlike the supporter ids in slots 27 and 30, where 0 comes back as the
    // empty text.
    s.writeLong(IdNumber(playerUniqueId, "playerUniqueId"));    // 3
    s.writeInt(kingdomNameId);                                  // 4
    s.writeInt(fame);                                           // 5
    s.writeInt(rank);                                           // 6
    s.writeInt(kingLevel);                                      // 7
    s.writeInt(exp);                                            // 8
    s.writeInt(cash);                                           // 9
    s.writeInt(goldcoin);                                       // 10
    // The effective level is written, after any expiry, and the reader puts it into vipLevelSave.
    // The call comes before the VIP dates in slots 35 and 36 are written, so an expiry has taken
    // effect by then.
    s.writeInt(self.vipLevel());                                // 11
    s.writeInt(totalAchievementPoint);                          // 12
    s.writeInt(invBagSize);                                     // 13
    s.writeDateTimeSec(lastLoginTime);                          // 14
    s.writeClassObjectArray(charAttribArray);                   // 15
    s.writeClassObjectArray(helperAttribArray);                 // 16
    s.writeClassObjectArray(supporterAttribArray);              // 17
    s.writeClassObjectArray(invItemDataArray);                  // 18
    s.writeClassObjectArray(stageProgressArray);                // 19
    // The no-argument form reads the bits; LoadSaveString hands them back through the overload
    // that takes a value.
    s.writeUInt(TutorBitFlag());                                // 20
    s.writeInt(charGetCount);                                   // 21
    s.writeInt(maxCharLevel);                                   // 22
    s.writeInt(battleWinCount);                                 // 23
    s.writeInt(totalKoCount);                                   // 24
    s.writeInt(maxChainCount);                                  // 25
    s.writeInt(maxDamage);                                      // 26
    s.writeLong(IdNumber(battleSupporterUniqueId, "battleSupporterUniqueId"));  // 27
    s.writeNumArray(battleItemIds);                             // 28
    {
        // Each entry gives exactly one number, with a missing or unreadable id as 0, so the list
        // keeps its length and the other ids keep their positions.
        std::vector<int64_t> versus;
        versus.reserve(versusCharUniqueIds.size());
        for (const engine::Text& id : versusCharUniqueIds) versus.push_back(IdNumber(id, "versusCharUniqueIds"));
        s.writeNumArray(versus);                                // 29
    }
    s.writeLong(IdNumber(versusSupporterUniqueId, "versusSupporterUniqueId"));  // 30
    s.writeClassObjectArray(achievementQuestArray);             // 31
    s.writeClassObjectArray(purchasedItemmallArray);            // 32
    s.writeClassObjectArray(keycodeUsedArray);                  // 33
    s.writeDateTimeSec(dayLoginGiftStartDate);                  // 34
    s.writeDateTimeSec(buyVipDate);                             // 35
    s.writeDateTimeSec(vipLevelAvailableTime);                  // 36
    s.writeDateTimeSec(lastGotDayLoginGiftDate);                // 37
    s.writeDateTimeSec(lastGotVip1LoginGiftDate);               // 38
    s.writeDateTimeSec(lastGotVip2LoginGiftDate);               // 39
    s.writeDateTimeSec(lastGotVip3LoginGiftDate);               // 40
    s.writeDateTimeSec(lastGotVip4LoginGiftDate);               // 41
    s.writeInt(gotDayLoginGiftCount);                           // 42
    s.writeInt(gotVip1LoginGiftCount);                          // 43
    s.writeInt(gotVip2LoginGiftCount);                          // 44
    s.writeInt(gotVip3LoginGiftCount);                          // 45
    s.writeInt(gotVip4LoginGiftCount);                          // 46
    s.writeDateTimeSec(monthCardAvailableDate);                 // 47
    s.writeDateTimeSec(monthCardLastGainGiftDate);              // 48
    // This list must not be stored as nil: the reader refuses a record without it. It may be
    // shorter than IntFlagEnum::COUNT, since a load fills up the rest with zeros.
    s.writeNumArray(intFlagArray);                              // 49
    s.writeNumArray(unlockEffectArray);                         // 50
    s.writeInt(selectedPartyGroup);                             // 51
    s.writeClassObjectArray(partyGroupArray);                   // 52
    s.writeInt(drawEggFixDrawCount);                            // 53
    s.writeClassObjectArray(chapterProgressArray);              // 54
    // version 2
    s.writeNumArray(dailyAchievementIdArray);                   // 55
    s.writeDateTimeSec(dailyAchievementResetTime);              // 56
    s.writeNumArray(dailyPopupGiftFlagArray);                   // 57
    s.writeNumArray(freeLoginGiftGainArray);                    // 58
    // version 3
    s.writeNumArray(normalBossChallengeStageId);                // 59
    s.writeDateTimeSec(normalBossChallengeResetTime);           // 60
    s.writeInt(normalBossChallengeResetCount);                  // 61
    // version 4
    s.writeInt(timedBossChallengeUniqueId);                     // 62
    s.writeNumArray(timedBossChallengeStageId);                 // 63
    s.writeDateTimeSec(timedBossChallengeResetTime);            // 64
    s.writeInt(timedBossChallengeResetCount);                   // 65
    // version 5: the password slot stays empty (the credential store holds it)
    s.writeString(std::string_view());                          // 66
    // Slot 66 above must be written even though it is empty, because the reader takes one string
    // for it before it reads this one.
    s.writeString(playerFriendCode);                            // 67
    // version 6
    s.writeInt(timedGiftUniqueId);                              // 68
    s.writeInt(timedGiftPurchaseIndex);                         // 69
    s.writeDateTimeSec(timedGiftPurchaseStartTime);             // 70
    // version 7
    s.writeInt(digGoldTargetElement);                           // 71
    s.writeNumArray(specialGiftPurchasedList);                  // 72
    // version 8
    s.writeInt(challengePoint);                                 // 73
    s.writeInt(challengeCrystal);                               // 74
    s.writeInt(friendChallengeUniqueId);                        // 75
    s.writeInt(friendChallengeCount);                           // 76
    // A list of texts, not numbers, so it needs the string writer here and readStringList on the
    // other side.
    s.writeStringArray(friendChallengeCoolDownList);            // 77
    s.writeNumArray(friendChallengePurchasedList);              // 78
    s.writeInt(achievementLastUniqueId);                        // 79
    // version 9
    s.writeInt(luckyDrawCount);                                 // 80
    s.writeDateTimeSec(luckyDrawResetTime);                     // 81
    s.writeInt(luckyDrawCriChance);                             // 82
    s.writeInt(friendDigGoldBonusCount);                        // 83
    s.writeDateTimeSec(friendDigGoldBonusResetTime);            // 84
    s.writeInt(friendDigGoldCanGetItem);                        // 85
    s.writeInt(friendDigGoldDailyCount);                        // 86
    // version 10
    s.writeInt(ladderRank);                                     // 87
    s.writeInt(ladderStar);                                     // 88
    s.writeInt(ladderEventId);                                  // 89
    s.writeInt(ladderFightCount);                               // 90
    s.writeInt(ladderLastEnemyId);                              // 91
    s.writeDateTimeSec(ladderFightResetTime);                   // 92
    // version 11
    s.writeInt(timedGiftUniqueId2);                             // 93
    s.writeInt(timedGiftPurchaseIndex2);                        // 94
    s.writeDateTimeSec(timedGiftPurchaseStartTime2);            // 95
    // version 12
    s.writeInt(tokenEventId);                                   // 96
    s.writeInt(tokenCount);                                     // 97
    // version 13
    s.writeNumArray(starChallengeStageId);                      // 98
    // The time belongs to the list before it and the two counts after it. All four were added
    // together in version 13, and an older file takes the defaults for all of them.
    s.writeDateTimeSec(starChallengeResetTime);                 // 99
    s.writeInt(starChallengePlayCount);                         // 100
    s.writeInt(starChallengeResetCount);                        // 101
    s.writeInt(rmbRewardEventId);                               // 102
    s.writeInt(rmbAccCount);                                    // 103
    s.writeNumArray(rmbRewardGainArray);                        // 104
    s.writeInt(dailyDrawCount);                                 // 105
    // version 14
    s.writeNumArray(dailyNewTarvoFlagArray);                    // 106
    s.writeDateTimeSec(dailyNewTarvoFlagResetTime);             // 107
    s.writeInt(starChallengeRefreshCount);                      // 108
    s.writeDateTimeSec(memberCardAvailableDate);                // 109
    s.writeDateTimeSec(memberCardLastGainGiftDate);             // 110
    // version 15
    s.writeInt(adMobGiftCounter);                               // 111
    s.writeInt(adMobGiftGetCount);                              // 112
    // versions 16 to 18
    s.writeDateTimeSec(memberCard2LastGainGiftDate);            // 113
    s.writeDateTimeSec(registerTime);                           // 114
    s.writeDateTimeSec(memberCard3LastGainGiftDate);            // 115
    // version 19
    s.writeInt(weeklyWorldBossTopPoint);                        // 116
    s.writeInt(weeklyWorldBossAccPoint);                        // 117
    s.writeInt(worldBossEnergy);                                // 118
    s.writeInt(worldBossResetCount);                            // 119
    // version 20
    s.writeDateTimeSec(worldBossStartTime);                     // 120
    s.writeDateTimeSec(worldBossLoginTime);                     // 121
    s.writeString(worldBossTopReward_Str);                      // 122
    s.writeString(worldBossAccReward_Str);                      // 123
    // version 21
    s.writeBool(m_IsGetBindNameReward);                         // 124
    s.writeBool(m_IsGetBindPhoneReward);                        // 125
    s.writeBool(m_IsGetBindQQReward);                           // 126
    // version 22: a retired record list, always empty
    s.writeNumArray(std::vector<int32_t>());                    // 127
    // version 24
    s.writeBool(m_agreementRead);                               // 128
    // version 26
    s.writeInt(m_consecutiveLogin);                             // 129
    // The slot has to stay: for version 26 the reader skips one list here before it expects the
    // end of the record, so a save without it could not be read back.
    s.writeNumArray(std::vector<int32_t>());                    // 130, retired like 127
}

// ---- reading --------------------------------------------------------------------

bool Inventory::loadGame() {
    // Cleared on each call so that an earlier refusal does not linger. The method returns false in
    // two different cases: with no file the flag stays false, and with a file that exists but
    // cannot be used it becomes true, which tells the caller that there is something to protect.
    m_RefusedFilePresent = false;
    const std::filesystem::path path = SaveFilePath();
    engine::Log::Info("loadGame from " + path.string());
    // Logs the reason, sets the flag and returns false, so each check below can leave the method
    // in one statement.
    const auto refuse = [this](const std::string& why) {
        engine::Log::Info(why);
        m_RefusedFilePresent = true;
        return false;
    };
    // Covers the whole path, from reading the file to the exceptions that the key check and
    // LoadSaveString throw. Whatever is thrown ends as a refusal, not as a crash at start.
    try {
        std::string bytes;
        std::string error;
        const engine::ReadStatus status = engine::ReadFile(path, bytes, &error);
        if (status == engine::ReadStatus::NotFound) {
            engine::Log::Info("loadGame fail Could not find file '" + path.string() + "'.");
            return false;
        }
        // The file is there but could not be read. It is refused, not treated as absent, so it is
        // not mistaken for a new player's empty folder.
        if (status != engine::ReadStatus::Ok) return refuse("loadGame fail " + error);
        // The lines point into bytes, and the deserializer later reads from one of them, so bytes
        // has to outlive both. It does, since all three live in this try block.
        const std::vector<std::string_view> lines = SplitLines(bytes);
        // The header must match exactly; extra spaces refuse the file. An empty file has no lines
        // and is caught by the first test before lines[0] is touched.
        if (lines.empty() || lines[0] != SAVE_HEADER) return refuse("loadGame fail, inappropriate game header");
        int32_t version = 0;
        // The size test comes first, so lines[1] is read only when it exists. Versions of 0 and
        // below are refused together with text that is not a number.
        if (lines.size() < 2 || !ParseVersion(lines[1], version) || version <= 0)
            return refuse("loadGame fail, unrecognized save version");
        // LoadSaveString chooses its branches by this member, so it must be set before that call.
        // The deserializer is given the same number separately further down.
        saveVersion = version;
        // A file from a newer version may hold values whose meaning and order are unknown here.
        // With a SAVE_VERSION of 26, a file marked 27 is refused while one marked 5 is read with
        // defaults.
        if (version > SAVE_VERSION) return refuse("loadGame fail, incorrect save game version");
        // Three lines mean that the digest is absent, fewer mean that the record is absent too;
        // the log tells the two apart. Lines after the fourth are ignored.
        if (lines.size() < 3) return refuse("loadGame fail, missing data");
        if (lines.size() == 3) return refuse("loadGame fail, missing hash");
        const std::string digest = Base64::Encode(Hash::hmacMd5(generateHmackey(version), lines[2]));
        if (digest != lines[3]) return refuse("loadGame fail, hash incorrect");
        SaveDeserializer deserializer(lines[2]);
        deserializer.saveVersion = version;
        // Returns normally only when the whole record was read and applied. A broken record
        // throws, and the handlers below turn that into a refusal.
        LoadSaveString(deserializer);
    } catch (const std::exception& e) {
        return refuse(std::string("loadGame fail ") + e.what());
    } catch (...) {
        return refuse("loadGame fail (unknown error)");
    }
    engine::Log::Info("load game finish");
    return true;
}

// Returns true when the regular save name is free again, either because the file was renamed or
// because it was already gone. Returns false, with the reason in m_AsideError, when the file is
// still in place.
bool Inventory::MoveRefusedSaveAside() {
    const std::filesystem::path path = SaveFilePath();
    const std::string stamp = engine::DateTime::Now().ToString("yyyyMMddHHmmss");
    constexpr int kMaxCopies = 1000;  // bounds the search in a folder full of copies
    // Starts as "name taken" so that the loop is entered. Only that result leads to another
    // attempt; success or any other error ends the search at once. After 1000 taken names the code
    // is still EEXIST and is reported as a failure.
    int code = EEXIST;
    std::filesystem::path aside;
    for (int n = 1; n <= kMaxCopies && code == EEXIST; ++n) {
        aside = path;
        // The first attempt uses the bare time stamp, later ones add a number: .bad-<stamp>, then
        // .bad-<stamp>-2, then .bad-<stamp>-3. Copies refused within the same second thus get
        // names of their own.
        aside += ".bad-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n));
        // The rename itself reports a taken name, so there is no gap between a test and the move
        // in which another copy could appear and be overwritten.
        code = engine::RenameNoReplace(path, aside);
    }
    if (code == ENOENT) return true;  // nothing left to protect
    if (code != 0) {
        // Kept for SaveBesideRefusedFile, which puts this text into its log line.
        m_AsideError = std::generic_category().message(code);
        return false;
    }
    engine::Log::Error("loadGame: the refused save file was moved to " + aside.string());
    return true;
}

// The fallback when MoveRefusedSaveAside returned false: the refused file stays where it is and
// m_SavePath is pointed at a sibling. Call it after that method, since the log line uses the
// m_AsideError it leaves behind.
void Inventory::SaveBesideRefusedFile() {
    const std::filesystem::path path = SaveFilePath();
    const std::string stem = path.stem().string(), extension = path.extension().string();
    constexpr int kMaxNames = 1000;  // bounds the search in a folder full of copies
    for (int n = 1; n <= kMaxNames; ++n) {
        // The number goes between stem and extension, so a file named save.dat would lead to
        // save-1.dat, then save-2.dat, in the same folder.
        std::filesystem::path beside = path.parent_path() / (stem + "-" + std::to_string(n) + extension);
        std::error_code ec;
        // A name whose existence cannot be determined counts as taken, so an error moves on to the
        // next number and does not risk an existing file.
        if (std::filesystem::exists(beside, ec) || ec) continue;
        m_SavePath = std::move(beside);
        break;
    }
    // With no free name the last one is used: still never the refused file.
    if (m_SavePath.empty()) m_SavePath = path.parent_path() / (stem + "-" + std::to_string(kMaxNames) + extension);
    engine::Log::Error("loadGame: the refused save file " + path.string() + " could not be moved aside (" +
                       m_AsideError + "); it is kept, and this run saves to " + m_SavePath.string());
}

// Runs in three stages: read every value in slot order, check the end of the record and the flag
// list, then assign and derive. The caller must have set saveVersion. Only the last stage changes
// the profile, so new code that touches a member directly belongs after the assignments.
void Inventory::LoadSaveString(SaveDeserializer& d) {
    const int32_t v = saveVersion;
    // Assignments wait until the whole record was read.
    std::vector<std::function<void(Inventory&)>> apply;
    // There are 130 slots and a few of them queue nothing, so this room is enough to add the
    // assignments without moving the list.
    apply.reserve(160);
    // Only the assignment is delayed. The argument, such as d.readInt(), is evaluated when set is
    // called, so the order of these calls is the order in which the file is read. Each value is
    // moved out when it is applied, so the list may be run once only.
    const auto set = [&apply](auto Inventory::*field, auto value) {
        apply.push_back([field, value = std::move(value)](Inventory& inv) mutable { inv.*field = std::move(value); });
    };
    // A list whose stored "nil" keeps the profile's own list.
    const auto setUnlessNil = [&apply](auto Inventory::*field, auto list) {
        // A nil list queues nothing, and the field keeps what the profile held before the load. An
        // empty list is not nil: it is queued and does clear the field.
        if (list) apply.push_back([field, list = std::move(list)](Inventory& inv) mutable { inv.*field = std::move(*list); });
    };
    // Taken once, so that all defaults of this load and the new lastLoginTime carry the same
    // moment.
    const engine::DateTime now = engine::DateTime::Now();
    const engine::DateTime today = engine::DateTime::Today();

    // A record stored as nil is an error here, not an empty profile, and nothing has been queued
    // yet.
    if (!d.readClassObjectStart()) throw SerializationException("Inventory cannot null");
    set(&Inventory::gameLocalUid, d.readInt());                          // 1
    set(&Inventory::playerName, d.readString());                         // 2
    set(&Inventory::playerUniqueId, engine::Text(std::to_string(d.readLong())));  // 3
    set(&Inventory::kingdomNameId, d.readInt());                         // 4
    set(&Inventory::fame, d.readInt());                                  // 5
    set(&Inventory::rank, d.readInt());                                  // 6
    set(&Inventory::kingLevel, d.readInt());                             // 7
    set(&Inventory::exp, d.readInt());                                   // 8
    set(&Inventory::cash, d.readInt());                                  // 9
    set(&Inventory::goldcoin, d.readInt());                              // 10
    set(&Inventory::vipLevelSave, d.readInt());                          // 11
    set(&Inventory::totalAchievementPoint, d.readInt());                 // 12
    set(&Inventory::invBagSize, d.readInt());                            // 13
    // Not queued like its neighbours: lastLoginTime becomes the current time below, while the
    // daily check and the login streak still need the stored one.
    const engine::DateTime storedLastLogin = d.readDateTimeSec();        // 14
    set(&Inventory::charAttribArray, OrEmpty(d.readClassObjectList(CharAttrib::LoadSaveStringA)));          // 15
    set(&Inventory::helperAttribArray, OrEmpty(d.readClassObjectList(CharAttrib::LoadSaveStringA)));        // 16
    set(&Inventory::supporterAttribArray, OrEmpty(d.readClassObjectList(SupporterAttrib::LoadSaveStringA)));  // 17
    set(&Inventory::invItemDataArray, OrEmpty(d.readClassObjectList(InvItemData::LoadSaveStringA)));        // 18
    set(&Inventory::stageProgressArray, OrEmpty(d.readClassObjectList(StageProgress::LoadSaveStringA)));    // 19
    // The bits are set through a method, not a plain member, so they need an assignment of their
    // own in place of set.
    const uint32_t tutorBits = d.readUInt();                             // 20
    apply.push_back([tutorBits](Inventory& inv) { inv.TutorBitFlag(tutorBits); });
    set(&Inventory::charGetCount, d.readInt());                          // 21
    set(&Inventory::maxCharLevel, d.readInt());                          // 22
    set(&Inventory::battleWinCount, d.readInt());                        // 23
    set(&Inventory::totalKoCount, d.readInt());                          // 24
    set(&Inventory::maxChainCount, d.readInt());                         // 25
    set(&Inventory::maxDamage, d.readInt());                             // 26
    set(&Inventory::battleSupporterUniqueId, OptionalId(d.readLong()));  // 27
    set(&Inventory::battleItemIds, OrEmpty(d.readIntList()));            // 28
    {
        std::vector<engine::Text> versus;
        // Each number becomes a text and 0 becomes "0", not the empty text. The list keeps its
        // length, so every id stays at its position.
        for (int64_t id : OrEmpty(d.readNumList<int64_t>())) versus.emplace_back(std::to_string(id));
        set(&Inventory::versusCharUniqueIds, std::move(versus));         // 29
    }
    set(&Inventory::versusSupporterUniqueId, OptionalId(d.readLong()));  // 30
    set(&Inventory::achievementQuestArray, OrEmpty(d.readClassObjectList(AchievementQuest::LoadSaveStringA)));    // 31
    set(&Inventory::purchasedItemmallArray, OrEmpty(d.readClassObjectList(ItemmallPurchased::LoadSaveStringA)));  // 32
    set(&Inventory::keycodeUsedArray, OrEmpty(d.readClassObjectList(KeycodeUsed::LoadSaveStringA)));              // 33
    set(&Inventory::dayLoginGiftStartDate, d.readDateTimeSec());         // 34
    set(&Inventory::buyVipDate, d.readDateTimeSec());                    // 35
    set(&Inventory::vipLevelAvailableTime, d.readDateTimeSec());         // 36
    set(&Inventory::lastGotDayLoginGiftDate, d.readDateTimeSec());       // 37
    set(&Inventory::lastGotVip1LoginGiftDate, d.readDateTimeSec());      // 38
    set(&Inventory::lastGotVip2LoginGiftDate, d.readDateTimeSec());      // 39
    set(&Inventory::lastGotVip3LoginGiftDate, d.readDateTimeSec());      // 40
    set(&Inventory::lastGotVip4LoginGiftDate, d.readDateTimeSec());      // 41
    set(&Inventory::gotDayLoginGiftCount, d.readInt());                  // 42
    set(&Inventory::gotVip1LoginGiftCount, d.readInt());                 // 43
    set(&Inventory::gotVip2LoginGiftCount, d.readInt());                 // 44
    set(&Inventory::gotVip3LoginGiftCount, d.readInt());                 // 45
    set(&Inventory::gotVip4LoginGiftCount, d.readInt());                 // 46
    set(&Inventory::monthCardAvailableDate, d.readDateTimeSec());        // 47
    set(&Inventory::monthCardLastGainGiftDate, d.readDateTimeSec());     // 48
    // Has to be read here to keep the place in the record, but is checked only after the closing
    // brace. It stays optional until then because nil is an error for this list, not an empty
    // list.
    std::optional<std::vector<int32_t>> flags = d.readIntList();         // 49
    // Nil leaves the profile's current unlock list in place, unlike the lists wrapped in OrEmpty,
    // which it would clear.
    setUnlessNil(&Inventory::unlockEffectArray, d.readIntList());        // 50
    set(&Inventory::selectedPartyGroup, d.readInt());                    // 51
    set(&Inventory::partyGroupArray, OrEmpty(d.readClassObjectList(PartyGroup::LoadSaveStringA)));  // 52
    set(&Inventory::drawEggFixDrawCount, d.readInt());                   // 53
    set(&Inventory::chapterProgressArray, OrEmpty(d.readClassObjectList(ChapterProgress::LoadSaveStringA)));  // 54

    // From here on each block either reads its slots or queues defaults. The version is tested
    // against the one that added the values: a file of version 3 reads slots 55 to 61 and takes
    // defaults from slot 62 on. A field left out of an else branch keeps its value from before the
    // load.
    if (v >= 2) {
        set(&Inventory::dailyAchievementIdArray, OrEmpty(d.readIntList()));  // 55
        set(&Inventory::dailyAchievementResetTime, d.readDateTimeSec());     // 56
        // Here nil and an old version differ: a nil list in a file of version 2 or later keeps the
        // profile's own flags, while a version 1 file clears them.
        setUnlessNil(&Inventory::dailyPopupGiftFlagArray, d.readIntList());  // 57
        setUnlessNil(&Inventory::freeLoginGiftGainArray, d.readIntList());   // 58
    } else {
        set(&Inventory::dailyAchievementIdArray, std::vector<int32_t>());
        set(&Inventory::dailyAchievementResetTime, today);
        set(&Inventory::dailyPopupGiftFlagArray, std::vector<int32_t>());
        set(&Inventory::freeLoginGiftGainArray, std::vector<int32_t>());
    }
    // The reset time defaults to the start of today and the list to empty, so an older save begins
    // with no stages recorded and no resets used.
    if (v >= 3) {
        set(&Inventory::normalBossChallengeStageId, OrEmpty(d.readNumArray<int32_t>(-1)));  // 59
        set(&Inventory::normalBossChallengeResetTime, d.readDateTimeSec());                 // 60
        set(&Inventory::normalBossChallengeResetCount, d.readInt());                        // 61
    } else {
        set(&Inventory::normalBossChallengeStageId, std::vector<int32_t>());
        set(&Inventory::normalBossChallengeResetTime, today);
        set(&Inventory::normalBossChallengeResetCount, 0);
    }
    if (v >= 4) {
        set(&Inventory::timedBossChallengeUniqueId, d.readInt());                          // 62
        set(&Inventory::timedBossChallengeStageId, OrEmpty(d.readNumArray<int32_t>(-1)));  // 63
        set(&Inventory::timedBossChallengeResetTime, d.readDateTimeSec());                 // 64
        set(&Inventory::timedBossChallengeResetCount, d.readInt());                        // 65
    } else {
        set(&Inventory::timedBossChallengeUniqueId, 0);
        set(&Inventory::timedBossChallengeStageId, std::vector<int32_t>());
        set(&Inventory::timedBossChallengeResetTime, today);
        set(&Inventory::timedBossChallengeResetCount, 0);
    }
    // Starts empty, so a file older than version 5 skips the password step at the end.
    engine::Text storedPassword = std::string();
    if (v >= 5) {
        // Current saves leave this slot empty, but it must be read all the same to reach slot 67.
        // The text is kept in a local and is dealt with after the assignments.
        storedPassword = d.readString();                                 // 66
        set(&Inventory::playerFriendCode, d.readString());               // 67
    } else {
        set(&Inventory::playerFriendCode, engine::Text(std::string()));
    }
    // The purchase start defaults to the moment of loading, not to midnight or to 1970. The second
    // gift, added in version 11, follows the same pattern.
    if (v >= 6) {
        set(&Inventory::timedGiftUniqueId, d.readInt());                 // 68
        set(&Inventory::timedGiftPurchaseIndex, d.readInt());            // 69
        set(&Inventory::timedGiftPurchaseStartTime, d.readDateTimeSec()); // 70
    } else {
        set(&Inventory::timedGiftUniqueId, 0);
        set(&Inventory::timedGiftPurchaseIndex, 0);
        set(&Inventory::timedGiftPurchaseStartTime, now);
    }
    // An older file takes element 1 here, not 0. It queues nothing for specialGiftPurchasedList,
    // which then keeps its current contents.
    if (v >= 7) {
        set(&Inventory::digGoldTargetElement, d.readInt());                  // 71
        setUnlessNil(&Inventory::specialGiftPurchasedList, d.readIntList()); // 72
    } else {
        set(&Inventory::digGoldTargetElement, 1);
    }
    // The five numbers fall back to 0 for an older file. The cool-down and purchase lists have no
    // default below, so they stay as they were before the load.
    if (v >= 8) {
        set(&Inventory::challengePoint, d.readInt());                            // 73
        set(&Inventory::challengeCrystal, d.readInt());                          // 74
        set(&Inventory::friendChallengeUniqueId, d.readInt());                   // 75
        set(&Inventory::friendChallengeCount, d.readInt());                      // 76
        setUnlessNil(&Inventory::friendChallengeCoolDownList, d.readStringList());  // 77
        setUnlessNil(&Inventory::friendChallengePurchasedList, d.readIntList()); // 78
        set(&Inventory::achievementLastUniqueId, d.readInt());                   // 79
    } else {
        set(&Inventory::challengePoint, 0);
        set(&Inventory::challengeCrystal, 0);
        set(&Inventory::friendChallengeUniqueId, 0);
        set(&Inventory::friendChallengeCount, 0);
        set(&Inventory::achievementLastUniqueId, 0);
    }
    // Both reset times of this block default to the current moment, whereas the boss and star
    // challenges use the start of the day.
    if (v >= 9) {
        set(&Inventory::luckyDrawCount, d.readInt());                    // 80
        set(&Inventory::luckyDrawResetTime, d.readDateTimeSec());        // 81
        set(&Inventory::luckyDrawCriChance, d.readInt());                // 82
        set(&Inventory::friendDigGoldBonusCount, d.readInt());           // 83
        set(&Inventory::friendDigGoldBonusResetTime, d.readDateTimeSec());  // 84
        set(&Inventory::friendDigGoldCanGetItem, d.readInt());           // 85
        set(&Inventory::friendDigGoldDailyCount, d.readInt());           // 86
    } else {
        set(&Inventory::luckyDrawCount, 0);
        set(&Inventory::luckyDrawResetTime, now);
        set(&Inventory::luckyDrawCriChance, 0);
        set(&Inventory::friendDigGoldBonusCount, 0);
        set(&Inventory::friendDigGoldBonusResetTime, now);
        set(&Inventory::friendDigGoldCanGetItem, 0);
        set(&Inventory::friendDigGoldDailyCount, 0);
    }
    // The 0 queued for ladderRank is not its final value: after the assignments a rank of 0 is
    // replaced by the ladder's start rank.
    if (v >= 10) {
        set(&Inventory::ladderRank, d.readInt());                        // 87
        set(&Inventory::ladderStar, d.readInt());                        // 88
        set(&Inventory::ladderEventId, d.readInt());                     // 89
        set(&Inventory::ladderFightCount, d.readInt());                  // 90
        set(&Inventory::ladderLastEnemyId, d.readInt());                 // 91
        set(&Inventory::ladderFightResetTime, d.readDateTimeSec());      // 92
    } else {
        set(&Inventory::ladderRank, 0);
        set(&Inventory::ladderStar, 0);
        set(&Inventory::ladderEventId, 0);
        set(&Inventory::ladderFightCount, 0);
        set(&Inventory::ladderLastEnemyId, 0);
        set(&Inventory::ladderFightResetTime, now);
    }
    if (v >= 11) {
        set(&Inventory::timedGiftUniqueId2, d.readInt());                // 93
        set(&Inventory::timedGiftPurchaseIndex2, d.readInt());           // 94
        set(&Inventory::timedGiftPurchaseStartTime2, d.readDateTimeSec());  // 95
    } else {
        set(&Inventory::timedGiftUniqueId2, 0);
        set(&Inventory::timedGiftPurchaseIndex2, 0);
        set(&Inventory::timedGiftPurchaseStartTime2, now);
    }
    if (v >= 12) {
        set(&Inventory::tokenEventId, d.readInt());                      // 96
        set(&Inventory::tokenCount, d.readInt());                        // 97
    } else {
        set(&Inventory::tokenEventId, 0);
        set(&Inventory::tokenCount, 0);
    }
    // The lists and counts start empty or at 0, and the star challenge's reset time is the start
    // of today, as for the boss challenges. The two rmb numbers and their list share this block
    // because they came with the same version.
    if (v >= 13) {
        set(&Inventory::starChallengeStageId, OrEmpty(d.readNumArray<int32_t>(-1)));  // 98
        set(&Inventory::starChallengeResetTime, d.readDateTimeSec());    // 99
        set(&Inventory::starChallengePlayCount, d.readInt());            // 100
        set(&Inventory::starChallengeResetCount, d.readInt());           // 101
        set(&Inventory::rmbRewardEventId, d.readInt());                  // 102
        set(&Inventory::rmbAccCount, d.readInt());                       // 103
        set(&Inventory::rmbRewardGainArray, OrEmpty(d.readIntList()));   // 104
        set(&Inventory::dailyDrawCount, d.readInt());                    // 105
    } else {
        set(&Inventory::starChallengeStageId, std::vector<int32_t>());
        set(&Inventory::starChallengeResetTime, today);
        set(&Inventory::starChallengePlayCount, 0);
        set(&Inventory::starChallengeResetCount, 0);
        set(&Inventory::rmbRewardEventId, 0);
        set(&Inventory::rmbAccCount, 0);
        set(&Inventory::rmbRewardGainArray, std::vector<int32_t>());
        set(&Inventory::dailyDrawCount, 0);
    }
    // An older file leaves dailyNewTarvoFlagArray untouched but puts its reset time, like both
    // card dates, at 1970.
    if (v >= 14) {
        setUnlessNil(&Inventory::dailyNewTarvoFlagArray, d.readIntList());  // 106
        set(&Inventory::dailyNewTarvoFlagResetTime, d.readDateTimeSec());   // 107
        set(&Inventory::starChallengeRefreshCount, d.readInt());            // 108
        set(&Inventory::memberCardAvailableDate, d.readDateTimeSec());      // 109
        set(&Inventory::memberCardLastGainGiftDate, d.readDateTimeSec());   // 110
    } else {
        set(&Inventory::dailyNewTarvoFlagResetTime, kEpoch1970);
        set(&Inventory::starChallengeRefreshCount, 0);
        set(&Inventory::memberCardAvailableDate, kEpoch1970);
        set(&Inventory::memberCardLastGainGiftDate, kEpoch1970);
    }
    // The three versions after this one added a single date each and are tested one by one: a
    // version 17 file reads slots 113 and 114 and takes the 1970 default for slot 115. Only
    // registerTime falls back to the moment of loading.
    if (v >= 15) {
        set(&Inventory::adMobGiftCounter, d.readInt());                  // 111
        set(&Inventory::adMobGiftGetCount, d.readInt());                 // 112
    } else {
        set(&Inventory::adMobGiftCounter, 0);
        set(&Inventory::adMobGiftGetCount, 0);
    }
    set(&Inventory::memberCard2LastGainGiftDate, v >= 16 ? d.readDateTimeSec() : kEpoch1970);  // 113
    set(&Inventory::registerTime, v >= 17 ? d.readDateTimeSec() : now);                         // 114
    set(&Inventory::memberCard3LastGainGiftDate, v >= 18 ? d.readDateTimeSec() : kEpoch1970);  // 115
    // Energy and resets default to their maximum, not to 0, so a player coming from an older save
    // can start with the full allowance; both point totals start at 0.
    if (v >= 19) {
        set(&Inventory::weeklyWorldBossTopPoint, d.readInt());           // 116
        set(&Inventory::weeklyWorldBossAccPoint, d.readInt());           // 117
        set(&Inventory::worldBossEnergy, d.readInt());                   // 118
        set(&Inventory::worldBossResetCount, d.readInt());               // 119
    } else {
        set(&Inventory::weeklyWorldBossTopPoint, 0);
        set(&Inventory::weeklyWorldBossAccPoint, 0);
        set(&Inventory::worldBossEnergy, GameConfig::WORLD_BOSS_MAX_ENERGY);
        set(&Inventory::worldBossResetCount, GameConfig::WORLD_BOSS_MAX_RESET);
    }
    // The reward texts default to empty texts, not to null, and the two times to 1970.
    if (v >= 20) {
        set(&Inventory::worldBossStartTime, d.readDateTimeSec());        // 120
        set(&Inventory::worldBossLoginTime, d.readDateTimeSec());        // 121
        set(&Inventory::worldBossTopReward_Str, d.readString());         // 122
        set(&Inventory::worldBossAccReward_Str, d.readString());         // 123
    } else {
        set(&Inventory::worldBossStartTime, kEpoch1970);
        set(&Inventory::worldBossLoginTime, kEpoch1970);
        set(&Inventory::worldBossTopReward_Str, engine::Text(std::string()));
        set(&Inventory::worldBossAccReward_Str, engine::Text(std::string()));
    }
    // All three rewards count as not yet collected when the file is too old to say.
    if (v >= 21) {
        set(&Inventory::m_IsGetBindNameReward, d.readBool());            // 124
        set(&Inventory::m_IsGetBindPhoneReward, d.readBool());           // 125
        set(&Inventory::m_IsGetBindQQReward, d.readBool());              // 126
    } else {
        set(&Inventory::m_IsGetBindNameReward, false);
        set(&Inventory::m_IsGetBindPhoneReward, false);
        set(&Inventory::m_IsGetBindQQReward, false);
    }
    // Versions 23 and 25 added no value to this record, so they have no test of their own. A
    // version 23 file reads this list, takes false for the agreement and 0 for the login streak.
    if (v >= 22) SkipRetiredList(d);                                     // 127
    set(&Inventory::m_agreementRead, v >= 24 ? d.readBool() : false);    // 128
    // The streak from an older file starts at 0 and is raised to 1 below if this is the first
    // start of the day.
    if (v >= 26) {
        set(&Inventory::m_consecutiveLogin, d.readInt());                // 129
        // Its elements are discarded, but they must be passed over before the end of the record
        // can be read.
        SkipRetiredList(d);                                              // 130
    } else {
        set(&Inventory::m_consecutiveLogin, 0);
    }
    // The last read. Up to here only the local list was filled, so an exception from this or any
    // earlier read leaves the profile's fields as they were.
    d.readClassObjectEnd();
    // Checked before the first assignment, so a record without its flag list is refused as a whole
    // and not half applied.
    if (!flags) throw SerializationException("Inventory intFlagArray cannot null");
    set(&Inventory::intFlagArray, std::move(*flags));

    // The whole record was read: apply it.
    if (storedLastLogin.Date() != today) isDailyEnterGame = true;
    // Applied in slot order. Everything below works on the loaded values and would be overwritten
    // if it were moved above this loop.
    for (auto& assign : apply) assign(*this);
    // From now on the member holds this start's time. The streak check below goes on using
    // storedLastLogin.
    lastLoginTime = now;
    // The credential store is the regular source of the password. A password found in the file
    // replaces this value just below.
    playerUniquePw = engine::CredentialStore::Get(PLAYER_UNIQUE_PW_KEY);
    if (storedPassword && !storedPassword->empty()) {
        // A file of an earlier build kept the password in the text: move it
        // into the credential store (the next save writes the slot empty).
        playerUniquePw = storedPassword;
        // Stored at once, without waiting for a save: the next save writes slot 66 empty, and by
        // then the password must exist elsewhere.
        engine::CredentialStore::Set(PLAYER_UNIQUE_PW_KEY, *storedPassword);
    }
    // A file written when fewer flags existed is filled up with zeros, so every index below COUNT
    // is valid afterwards. If COUNT were 12, a stored list of 10 would gain two zeros, while a
    // list of 15 would keep all its entries.
    if (intFlagArray.size() < static_cast<size_t>(IntFlagEnum::COUNT))
        intFlagArray.resize(static_cast<size_t>(IntFlagEnum::COUNT), 0);
    // Catches both the default queued for files older than version 10 and a 0 stored in a newer
    // one.
    if (ladderRank == 0) ladderRank = GameConfig::LADDER_START_RANK;
    // Called after the assignments, so that the two reward texts from slots 122 and 123 are
    // already in place. The return values are not used.
    GetWorldBossTopReward();
    GetWorldBossAccReward();
    if (isDailyEnterGame) {
        // The stored login day decides the streak. With a stored streak of 4, a last login
        // yesterday gives 5, and one two days ago or earlier gives 1. The count stops at INT32_MAX
        // instead of overflowing.
        if (storedLastLogin.Date() == today.AddDays(-1))
            m_consecutiveLogin = m_consecutiveLogin < INT32_MAX ? m_consecutiveLogin + 1 : INT32_MAX;
        else
            m_consecutiveLogin = 1;
    }
}
