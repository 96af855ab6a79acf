/*
 * Checks the digests, DES and RSA functions of Hash against published values, round trips and
 * damaged input. The DES functions read their initialisation vector from the static Hash::DES_IV,
 * so the DES fixture sets it and puts it back. The RSA tests share two key pairs generated once
 * per suite, which helpers turn into Base64 of the DER forms that Hash reads. Throughout, the
 * exception type matters: ArgumentException stands for an unusable key or too much text,
 * FormatException for data that cannot be decoded or decrypted.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

#include "foundation/crypto/Base64.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/crypto/Hash.h"

namespace {

// One text with its expected digests; an empty digest means that this one is not checked for the
// text.
struct DigestCase {
    std::string text;
    std::string md5;
    std::string sha1;
};

// Published vectors (RFC 1321, FIPS 180) and UTF-8 texts digested by md5sum/sha1sum.
const DigestCase kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"\xe4\xb8\xad", "aed1dfbc31703955e64806b799b67645", ""},                 // one CJK character, 3 bytes
    {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f", ""},                     // e acute, 2 bytes
    {"Gr\xc3\xbc\xc3\x9f" "e, \xe4\xb8\x96\xe7\x95\x8c", "", "3e5721529bceb180397d308b1fcf4ddcd13552d9"},
};

TEST(HashTest, DigestsAreLowerCaseHexOfTheUtf8Bytes) {
    for (const auto& c : kDigests) {
        if (!c.md5.empty()) {
            EXPECT_EQ(Hash::md5(c.text), c.md5) << c.text;
        }
        if (!c.sha1.empty()) {
            EXPECT_EQ(Hash::sha1(c.text), c.sha1) << c.text;
        }
    }
}

// RFC 2104 / RFC 2202 test cases, and a 64-byte key like the save key's
// (HMAC uses a key of the block size as it is, a longer one hashed).
TEST(HashTest, HmacMd5MatchesThePublishedVectors) {
    struct Case {
        std::string key;
        std::string data;
        std::string hex;
    };
    const Case cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    };
    for (const Case& c : cases) {
        const std::string mac = Hash::hmacMd5(c.key, c.data);
        // The result is 16 raw bytes, not hex text like that of md5, so it is converted below
        // before the comparison.
        ASSERT_EQ(mac.size(), 16u);
        std::string hex;
        // The bytes are read as unsigned, because a negative char would give a negative index
        // after the shift. The byte 0x92 gives 9 from its upper half and 2 from its lower half.
        for (unsigned char b : mac) {
            static const char kHex[] = "0123456789abcdef";
            hex += kHex[b >> 4];
            hex += kHex[b & 15];
        }
        EXPECT_EQ(hex, c.hex) << c.data;
    }
    // An empty key and empty data are accepted, and 16 bytes always make 24 Base64 characters.
    EXPECT_EQ(Base64::Encode(Hash::hmacMd5("", "")).size(), 24u);
}

TEST(HashTest, DigestKeepsLeadingZeroOfEveryByte) {
    // Every byte is two digits, so the length never varies; find a digest
    // with a byte below 16 and check its two digits sit on an even place.
    bool sawSmallByte = false;
    for (int i = 0; i < 64; ++i) {
        const std::string d = Hash::md5("n" + std::to_string(i));
        // If a leading zero were dropped, the digest would have fewer than 32 digits and the test
        // would stop here.
        ASSERT_EQ(d.size(), 32u);
        ASSERT_EQ(d.find_first_not_of("0123456789abcdef"), std::string::npos) << d;
        // Steps by two to look only at the first digit of each byte, which is 0 exactly when the
        // byte is below 16.
        for (size_t b = 0; b < d.size(); b += 2) {
            if (d[b] == '0') sawSmallByte = true;
        }
        EXPECT_EQ(Hash::sha1("n" + std::to_string(i)).size(), 40u);
    }
    // Without such a byte among the 64 digests, the length check above would have proved nothing
    // about leading zeros.
    EXPECT_TRUE(sawSmallByte);
}

// ---- DES ------------------------------------------------------------------

class HashDesTest : public ::testing::Test {
protected:
    // desEncrypt and desDecrypt take the key as an argument but the vector from this static field,
    // so the known cipher text holds only with this value.
    void SetUp() override {
        m_SavedIv = Hash::DES_IV;
        Hash::DES_IV = "12345678";  // test vector value
    }
    void TearDown() override { Hash::DES_IV = m_SavedIv; }

private:
    std::string m_SavedIv;
};

// The 19 characters are padded to 24 bytes, which make the 32 Base64 characters compared here.
// Both directions are checked against the fixed text, so an error made in the same way by both
// would still show.
TEST_F(HashDesTest, EncryptsToTheKnownCipherText) {
    // Reference value from `openssl enc -des-cbc` with the legacy provider.
    EXPECT_EQ(Hash::desEncrypt("The quick brown fox", "Key12345"), "xA4TDN1Heas3vmA2rwm5p5OiKUSN35JO");
    EXPECT_EQ(Hash::desDecrypt("xA4TDN1Heas3vmA2rwm5p5OiKUSN35JO", "Key12345"), "The quick brown fox");
}

TEST_F(HashDesTest, RoundTripsTextsOfEveryPaddingLength) {
    for (int len = 0; len <= 17; ++len) {
        const std::string plain(static_cast<size_t>(len), static_cast<char>('a' + len));
        const std::string cipher = Hash::desEncrypt(plain, "Key12345");
        // Padding adds 1 to 8 bytes, so a text that already fills its blocks gets a whole extra
        // one: 7 characters give 8 bytes, 8 give 16 and 17 give 24.
        EXPECT_EQ(Base64::Decode(cipher).size(), (static_cast<size_t>(len) / 8 + 1) * 8) << len;
        EXPECT_EQ(Hash::desDecrypt(cipher, "Key12345"), plain) << len;
    }
}

TEST_F(HashDesTest, DecryptionReadsBytesAsAscii) {
    const std::string cipher = Hash::desEncrypt("a\xc3\xa9z", "Key12345");
    // The two UTF-8 bytes of the accented letter are above 127, and each one becomes its own
    // question mark.
    EXPECT_EQ(Hash::desDecrypt(cipher, "Key12345"), "a??z");
}

TEST_F(HashDesTest, IvChangesTheCipherText) {
    const std::string first = Hash::desEncrypt("same text", "Key12345");
    Hash::DES_IV = "87654321";
    EXPECT_NE(Hash::desEncrypt("same text", "Key12345"), first);
    // Only the first block depends on the vector: it reads back changed.
    const std::string plain = Hash::desDecrypt(first, "Key12345");
    // In CBC mode the vector is combined with the first block only. The text has 9 characters, so
    // its last letter and the padding lie in the second block; they come back intact, and the
    // padding check therefore passes despite the wrong vector.
    EXPECT_NE(plain.substr(0, 8), "same tex");
    EXPECT_EQ(plain.substr(8), "t");
}

TEST_F(HashDesTest, RefusesUnusableKeys) {
    // The literal of the last key is split because a hex escape takes every hex digit that
    // follows, and a, b and c are hex digits. This key must stay last, since the loop below leaves
    // it out.
    const std::string keys[] = {
        "",
        "short",
        "ninechars",
        std::string(8, '\0'),                       // weak (all zero)
        std::string(8, '\x01'),                     // weak
        "\x1f\x1f\x1f\x1f\x0e\x0e\x0e\x0e",         // weak
        "\x1e\x1e\x1e\x1e\x0f\x0f\x0f\x0f",         // the same weak key with other parity bits
        "\x01\x1f\x01\x1f\x01\x0e\x01\x0e",         // semi-weak
        "\x1f\x01\x1f\x01\x0e\x01\x0e\x01",         // its partner
        "\xc3\xa9" "abcdef",                        // 7 characters but 8 bytes: usable
    };
    for (size_t i = 0; i + 1 < std::size(keys); ++i) {
        EXPECT_THROW(Hash::desEncrypt("text", keys[i]), ArgumentException) << i;
        // The cipher text decodes to 8 bytes, one whole block, so its length gives no cause for an
        // error and the key is what is refused.
        EXPECT_THROW(Hash::desDecrypt("AAAAAAAAAAA=", keys[i]), ArgumentException) << i;
    }
    // The length of a key is counted in bytes, so this key of 7 characters works.
    EXPECT_EQ(Hash::desDecrypt(Hash::desEncrypt("text", keys[std::size(keys) - 1]), keys[std::size(keys) - 1]), "text");
}

TEST_F(HashDesTest, WrongKeyLengthOrPaddingIsReportedNotEmpty) {
    const std::string cipher = Hash::desEncrypt("The quick brown fox", "Key12345");
    // A key known to fail the padding check of this cipher text.
    EXPECT_THROW(Hash::desDecrypt(cipher, "Other123"), FormatException);
    // Lengths that are not whole blocks, and no block at all.
    const std::string bytes = Base64::Decode(cipher);
    // Still valid Base64, but 20 bytes are two and a half blocks.
    EXPECT_THROW(Hash::desDecrypt(Base64::Encode(bytes.substr(0, 20)), "Key12345"), FormatException);
    // Even an empty plain text encrypts to one block, so zero bytes cannot be the result of an
    // encryption.
    EXPECT_THROW(Hash::desDecrypt("", "Key12345"), FormatException);
    // A last block whose padding is damaged.
    std::string damaged = bytes;
    // Changing one byte of a cipher block garbles the whole decrypted block, and the padding with
    // it. Key and vector are fixed, so the outcome is the same on each run.
    damaged[damaged.size() - 1] ^= 0x5a;
    EXPECT_THROW(Hash::desDecrypt(Base64::Encode(damaged), "Key12345"), FormatException);
}

TEST_F(HashDesTest, DecryptionOfTextThatIsNotBase64Fails) {
    EXPECT_THROW(Hash::desDecrypt("not base64!", "Key12345"), FormatException);
}

// ---- RSA ------------------------------------------------------------------

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// With a null pointer passed in, OpenSSL allocates the buffer itself. The bytes are copied before
// the buffer is freed, and the caller owns only the string.
std::string PublicDer(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    const int len = i2d_PUBKEY(key, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(len));
    OPENSSL_free(der);
    return out;
}

std::string PrivateDer(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    const int len = i2d_PrivateKey(key, &der);  // PKCS#1 RSAPrivateKey for RSA keys
    std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(len));
    OPENSSL_free(der);
    return out;
}

// PKCS#8 wraps the same private key in an outer structure that names its algorithm. The
// intermediate object belongs to this function and is freed after the encoding.
std::string Pkcs8Der(EVP_PKEY* key) {
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    unsigned char* der = nullptr;
    const int len = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(len));
    OPENSSL_free(der);
    PKCS8_PRIV_KEY_INFO_free(info);
    return out;
}

// Returns the signature as Base64, the form that rsaVerifyHash takes.
std::string SignSha1(EVP_PKEY* key, const std::string& data) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit_ex(ctx, nullptr, "SHA1", nullptr, nullptr, key, nullptr);
    size_t len = 0;
    // The first call has no buffer and only reports the greatest length; the second one signs and
    // sets the length really used, to which the string is then cut.
    EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    std::string sig(len, '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                   reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EVP_MD_CTX_free(ctx);
    sig.resize(len);
    return Base64::Encode(sig);
}

// One 1024-bit key pair per test run, made here rather than stored.
class HashRsaTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, as generating RSA keys is slow. The second
    // pair supplies a well-formed key that does not match the first.
    static void SetUpTestSuite() {
        // The cast is needed: the bit count is passed through variable arguments and read as a
        // size_t, so a plain int would have the wrong type.
        s_Key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(1024)));
        s_Other.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(1024)));
        // Must come before the encoding below, which needs both keys.
        ASSERT_TRUE(s_Key && s_Other);
        s_Public = Base64::Encode(PublicDer(s_Key.get()));
        s_Private = Base64::Encode(PrivateDer(s_Key.get()));
        s_OtherPrivate = Base64::Encode(PrivateDer(s_Other.get()));
    }
    static void TearDownTestSuite() {
        // Frees the keys when the suite ends instead of leaving them to the destruction of static
        // objects at program exit.
        s_Key.reset();
        s_Other.reset();
    }

    static inline PkeyPtr s_Key;
    static inline PkeyPtr s_Other;
    static inline std::string s_Public;
    static inline std::string s_Private;
    static inline std::string s_OtherPrivate;
};

TEST_F(HashRsaTest, DecryptRestoresEncryptedAsciiText) {
    // The longest text here is also the longest that fits: rsaEncrypt turns the text into Base64
    // first, and 87 bytes give 116 characters, within the 117 that a 128-byte block leaves after
    // 11 bytes of padding.
    for (const std::string& text : {std::string(), std::string("a"), std::string("player=7&coins=120"), std::string(87, 'x')}) {
        const std::string cipher = Hash::rsaEncrypt(text, s_Public);
        // The cipher text is as long as the modulus, 1024 bits or 128 bytes, however short the
        // text is.
        EXPECT_EQ(Base64::Decode(cipher).size(), 128u);
        EXPECT_EQ(Hash::rsaDecrypt(cipher, s_Private), text);
    }
    // PKCS#1 v1.5 padding is random: the same text encrypts differently.
    EXPECT_NE(Hash::rsaEncrypt("same", s_Public), Hash::rsaEncrypt("same", s_Public));
}

TEST_F(HashRsaTest, NonAsciiTextComesBackAsQuestionMarks) {
    // As with DES, each byte above 127 comes back as one question mark, so two stand for the
    // single letter.
    EXPECT_EQ(Hash::rsaDecrypt(Hash::rsaEncrypt("a\xc3\xa9", s_Public), s_Private), "a??");
}

TEST_F(HashRsaTest, DataMustFitOneBlock) {
    // 88 bytes become 120 Base64 characters, more than 128 - 11.
    EXPECT_THROW(Hash::rsaEncrypt(std::string(88, 'x'), s_Public), ArgumentException);
}

TEST_F(HashRsaTest, DecryptWithTheWrongKeyOrDamagedBlockFails) {
    const std::string cipher = Hash::rsaEncrypt("secret", s_Public);
    // The other key is well formed, so the error is the one for bad data, not the
    // ArgumentException for an unusable key.
    EXPECT_THROW(Hash::rsaDecrypt(cipher, s_OtherPrivate), FormatException);
    // 11 bytes are valid Base64 content but not the 128 bytes of one RSA block.
    EXPECT_THROW(Hash::rsaDecrypt(Base64::Encode("short block"), s_Private), FormatException);
    EXPECT_THROW(Hash::rsaDecrypt("%%%", s_Private), FormatException);
}

TEST_F(HashRsaTest, VerifiesSha1SignaturesAndRejectsChangedData) {
    const std::string data = "{\"status\":\"ok\",\"coins\":120}";
    const std::string sig = SignSha1(s_Key.get(), data);
    EXPECT_TRUE(Hash::rsaVerifyHash(data, sig, s_Public));
    std::string changed = data;
    // Position 3 is the first t of "status", so a change of letter case alone must break the
    // signature.
    changed[3] = 'T';
    EXPECT_FALSE(Hash::rsaVerifyHash(changed, sig, s_Public));
    EXPECT_FALSE(Hash::rsaVerifyHash(data, SignSha1(s_Other.get(), data), s_Public));
    // A signature of the wrong length is simply not valid and gives false; only text that is not
    // Base64 at all throws.
    EXPECT_FALSE(Hash::rsaVerifyHash(data, Base64::Encode("too short"), s_Public));
    EXPECT_THROW(Hash::rsaVerifyHash(data, "not*base64", s_Public), FormatException);
}

TEST_F(HashRsaTest, KeyReadersRefuseForeignStructures) {
    PkeyPtr ec(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    ASSERT_TRUE(ec);
    std::string version1 = PrivateDer(s_Key.get());
    // SEQUENCE header (30 82 xx xx), then INTEGER 0 (02 01 00): make it 1.
    ASSERT_EQ(version1.substr(4, 3), std::string("\x02\x01\x00", 3));
    // Only the value byte changes, so all the lengths in the structure stay right and the version
    // number is the sole difference.
    version1[6] = '\x01';
    std::string trailing = PublicDer(s_Key.get()) + "x";

    // Covers an undecodable text, a valid key of another algorithm, a private key in place of a
    // public one, a key cut short, and a good key followed by an extra byte.
    const std::string badPublic[] = {
        "not base64!",
        Base64::Encode(PublicDer(ec.get())),   // other algorithm identifier
        Base64::Encode(PrivateDer(s_Key.get())),
        Base64::Encode(PublicDer(s_Key.get()).substr(0, 60)),
        Base64::Encode(trailing),
    };
    for (const auto& key : badPublic) {
        EXPECT_THROW(Hash::rsaEncrypt("a", key), ArgumentException) << key;
        // The signature is valid Base64 but too short, which with a good key would give false; the
        // exception shows that a bad key is not passed off as a failed verification.
        EXPECT_THROW(Hash::rsaVerifyHash("a", Base64::Encode("sig"), key), ArgumentException) << key;
    }
    // Made with the matching public key, so in the loop below nothing but the private key can
    // cause the error.
    const std::string cipher = Hash::rsaEncrypt("a", s_Public);
    const std::string badPrivate[] = {
        "not base64!",
        Base64::Encode(version1),
        s_Public,
        Base64::Encode(PrivateDer(s_Key.get()).substr(0, 100)),
        Base64::Encode(Pkcs8Der(s_Key.get())),  // also starts with INTEGER 0, but is another structure
    };
    for (const auto& key : badPrivate) {
        EXPECT_THROW(Hash::rsaDecrypt(cipher, key), ArgumentException) << key;
    }
}

}  // namespace
