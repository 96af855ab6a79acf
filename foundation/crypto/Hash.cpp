/*
 * Computes MD5, SHA-1 and HMAC-MD5 digests and runs RSA and DES over strings through OpenSSL's EVP
 * interface. Cipher texts, signatures and RSA keys are Base64 at the boundary; an RSA key is
 * decoded to DER and then to an EVP_PKEY anew for each call. The DES operations check their key,
 * then share DES_IV and one cipher object that lives as long as the process. Failures inside the
 * helpers become exceptions whose type tells a bad key from bad data or an unavailable algorithm.
 */
#include "foundation/crypto/Hash.h"

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>  // EVP_PKEY_CTX_set_rsa_padding and the padding names only

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/crypto/Base64.h"
#include "engine/core/errors/Exceptions.h"

std::string Hash::DES_KEY;
// Starts empty, which CheckDesKey refuses, so it must be assigned before the first DES call. No
// lock guards it: assign it while no other thread runs DES.
std::string Hash::DES_IV;

namespace {

// These stateless deleters pair an OpenSSL type with its own free function, so that a unique_ptr
// releases the object on each return and throw.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct DecoderCtxFree {
    void operator()(OSSL_DECODER_CTX* c) const { OSSL_DECODER_CTX_free(c); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Changes the pointer type only; the result is valid as long as s lives unchanged, and carries no
// length.
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Fetches the digest by name, hashes the whole text in one call and spells each byte as two
// digits, high half first: 0x3A becomes "3a".
std::string HexDigest(const char* algorithm, const std::string& text) {
    EVP_MD* md = EVP_MD_fetch(nullptr, algorithm, nullptr);
    if (md == nullptr) throw InvalidOperationException(std::string("Digest not available: ") + algorithm);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const int ok = EVP_Digest(text.data(), text.size(), digest, &length, md, nullptr);
    // Freed before the result is looked at, so that the throw below does not leak it.
    EVP_MD_free(md);
    if (ok != 1) throw InvalidOperationException(std::string("Digest failed: ") + algorithm);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0f]);
    }
    return out;
}

// Bytes read as ASCII: each byte above 127 becomes '?'.
std::string AsAscii(std::string bytes) {
    for (char& c : bytes) {
        if (static_cast<unsigned char>(c) > 127) c = '?';
    }
    return bytes;
}

// Decodes one DER key structure of an RSA key; the whole input must be used.
PkeyPtr DecodeRsaKey(const std::string& der, const char* structure, int selection) {
    // The decoder context keeps the address of raw and stores the finished key there, so raw must
    // stay in place until decoding is over.
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, DecoderCtxFree> dctx(
        OSSL_DECODER_CTX_new_for_pkey(&raw, "DER", structure, "RSA", selection, nullptr, nullptr));
    if (!dctx) throw InvalidOperationException("RSA key decoder not available");
    const unsigned char* data = Bytes(der);
    size_t left = der.size();
    // The call moves data forward and lowers left by what it consumed, which makes left the number
    // of trailing bytes for the check below.
    if (OSSL_DECODER_from_data(dctx.get(), &data, &left) != 1 || raw == nullptr) {
        EVP_PKEY_free(raw);
        throw ArgumentException("The key is not a valid DER RSA key.");
    }
    // Ownership moves to the smart pointer before the trailing-byte check, so that its throw frees
    // the key.
    PkeyPtr key(raw);
    if (left != 0) throw ArgumentException("The key has bytes after its DER structure.");
    return key;
}

// Turns the FormatException of a badly encoded key into an ArgumentException. In rsaVerifyHash
// this lets a caller tell a bad key from a bad signature text, whose FormatException passes
// through.
PkeyPtr ReadPublicKey(const std::string& publicKey) {
    std::string der;
    try {
        der = Base64::Decode(publicKey);
    } catch (const FormatException& e) {
        throw ArgumentException(std::string("The public key is not valid Base64: ") + e.what());
    }
    return DecodeRsaKey(der, "SubjectPublicKeyInfo", EVP_PKEY_PUBLIC_KEY);
}

// Reads one DER length at pos (short or long form, up to 4 bytes); false
// when it is malformed or runs past the end.
bool ReadDerLength(const unsigned char* p, size_t n, size_t& pos, size_t& length) {
    if (pos >= n) return false;
    const unsigned char first = p[pos++];
    // With the top bit clear, the byte is the length itself, 0 to 127.
    if ((first & 0x80) == 0) {
        length = first;
    } else {
        // The low 7 bits tell how many length bytes follow, highest first: 82 04 A4 gives (0x04 <<
        // 8) | 0xA4 = 1188. A count of 0 would be the indefinite form, which DER forbids.
        const size_t count = first & 0x7f;
        if (count == 0 || count > 4 || pos + count > n) return false;
        length = 0;
        for (size_t i = 0; i < count; ++i) length = (length << 8) | p[pos++];
    }
    // pos is at most n here, so the subtraction cannot wrap, while pos + length could with a
    // 32-bit size_t. Callers rely on this check when they add length to pos.
    return length <= n - pos;
}

// The two-prime PKCS#1 RSAPrivateKey: SEQUENCE { INTEGER version 0, and the
// eight INTEGERs n, e, d, p, q, dp, dq, qinv }, nothing before or after.
// The decoder alone would also take the multi-prime version 1 and a PKCS#8
// PrivateKeyInfo, which are other structures.
bool IsPkcs1TwoPrimeKey(const std::string& der) {
    const auto* p = Bytes(der);
    const size_t n = der.size();
    size_t pos = 0;
    size_t length = 0;
    // The operands must run in this order, as the first two advance pos past the tag and the
    // length. The last one demands that the SEQUENCE fill the input exactly.
    if (n < 2 || p[pos++] != 0x30 || !ReadDerLength(p, n, pos, length) || pos + length != n) return false;
    // Only tags and lengths are walked; the numbers themselves are left to DecodeRsaKey. A PKCS#8
    // key drops out at i = 1, where its algorithm SEQUENCE (0x30) stands instead of an INTEGER.
    for (int i = 0; i < 9; ++i) {
        if (pos >= n || p[pos++] != 0x02 || !ReadDerLength(p, n, pos, length) || length == 0) return false;
        // Reading p[pos] is in range because the line above has ensured a length of at least 1
        // that fits the input.
        if (i == 0 && !(length == 1 && p[pos] == 0x00)) return false;
        pos += length;
    }
    return pos == n;
}

// The structure is checked on the DER bytes before OpenSSL decodes them, since the "type-specific"
// decoder accepts more than this class does.
PkeyPtr ReadPrivateKey(const std::string& privateKey) {
    std::string der;
    try {
        der = Base64::Decode(privateKey);
    } catch (const FormatException& e) {
        throw ArgumentException(std::string("The private key is not valid Base64: ") + e.what());
    }
    if (!IsPkcs1TwoPrimeKey(der)) throw ArgumentException("The private key is not a version 0 RSAPrivateKey.");
    return DecodeRsaKey(der, "type-specific", EVP_PKEY_KEYPAIR);
}

// The library context that holds DES: OpenSSL 3 keeps DES in its legacy
// provider. Loading "legacy" into the default context would switch off the
// implicitly loaded "default" provider there, so it gets a context of its own
// with both providers. Built once, on first use; thread-safe by the static.
class DesContext {
public:
    // Does not throw: a failed step leaves m_Cipher null, and Cipher() reports that. As the static
    // then counts as built, nothing is retried and each later call throws too.
    DesContext() {
        m_Lib = OSSL_LIB_CTX_new();
        if (m_Lib == nullptr) return;
        m_Legacy = OSSL_PROVIDER_load(m_Lib, "legacy");
        m_Default = OSSL_PROVIDER_load(m_Lib, "default");
        if (m_Legacy != nullptr && m_Default != nullptr) m_Cipher = EVP_CIPHER_fetch(m_Lib, "DES-CBC", nullptr);
    }
    // Releases in reverse order of dependence: the cipher comes from a provider, and the providers
    // live in the library context, which therefore goes last.
    ~DesContext() {
        EVP_CIPHER_free(m_Cipher);
        if (m_Default != nullptr) OSSL_PROVIDER_unload(m_Default);
        if (m_Legacy != nullptr) OSSL_PROVIDER_unload(m_Legacy);
        OSSL_LIB_CTX_free(m_Lib);
    }
    // A copy would free the same four handles a second time.
    DesContext(const DesContext&) = delete;
    DesContext& operator=(const DesContext&) = delete;

    // The object keeps ownership of the cipher; callers must not free the pointer, which stays
    // valid until static objects are destroyed at exit.
    static const EVP_CIPHER* Cipher() {
        static DesContext instance;
        if (instance.m_Cipher == nullptr) throw InvalidOperationException("DES-CBC is not available");
        return instance.m_Cipher;
    }

private:
    OSSL_LIB_CTX* m_Lib = nullptr;         // context holding the two providers
    OSSL_PROVIDER* m_Legacy = nullptr;     // provides DES
    OSSL_PROVIDER* m_Default = nullptr;    // provides the rest a cipher object needs
    EVP_CIPHER* m_Cipher = nullptr;        // DES-CBC, fetched once
};

// Must pass before RunDes, which hands key and DES_IV to OpenSSL as bare pointers: DES-CBC reads 8
// bytes from each, whatever the strings hold. The size test comes first because IsWeakDesKey
// answers false for other sizes.
void CheckDesKey(const std::string& key) {
    if (key.size() != 8) throw ArgumentException("Specified key is not a valid size for this algorithm.");
    if (Hash::IsWeakDesKey(key)) throw ArgumentException("Specified key is a known weak key for 'DES' and cannot be used.");
    if (Hash::DES_IV.size() != 8) throw ArgumentException("The DES initialisation vector is not 8 bytes.");
}

// Runs DES-CBC with PKCS#7 padding; returns false when the final block does
// not check out (only possible when decrypting).
bool RunDes(bool encrypt, const std::string& key, const std::string& input, std::string& output) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    // A failed setup throws, as it does not depend on the input; the later steps return false, and
    // each caller picks the exception that suits its direction.
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), DesContext::Cipher(), Bytes(key), Bytes(Hash::DES_IV),
                                   encrypt ? 1 : 0, nullptr) != 1) {
        throw InvalidOperationException("DES cipher could not be set up");
    }
    // Padding adds 1 to 8 bytes when encrypting, so 8 bytes grow to 16 and an empty input to 8.
    // The 16 spare bytes cover that and the extra block EVP asks for when decrypting.
    std::vector<unsigned char> out(input.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, Bytes(input), static_cast<int>(input.size())) != 1) {
        return false;
    }
    // Continues right behind the bytes of the update. When encrypting it writes the padded last
    // block; when decrypting it checks and drops the padding, so written + last is the plain
    // length. On failure output stays untouched.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return false;
    output.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written + last));
    return true;
}

}  // namespace

std::string Hash::md5(const std::string& strToEncrypt) { return HexDigest("MD5", strToEncrypt); }

std::string Hash::hmacMd5(std::string_view key, std::string_view data) {
    // The algorithm is fetched once for the process (EVP_MAC objects are
    // shared and thread-safe); each call has its own context.
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    // A failed fetch is remembered by the static, so each later call ends here as well.
    if (mac == nullptr) throw InvalidOperationException("HMAC not available");
    struct MacCtxFree {
        void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
    };
    std::unique_ptr<EVP_MAC_CTX, MacCtxFree> ctx(EVP_MAC_CTX_new(mac));
    if (!ctx) throw InvalidOperationException("HMAC context not available");
    // OSSL_PARAM_construct_utf8_string takes a non-const pointer, hence the array, and stores it
    // without copying, so the array must live until EVP_MAC_init. A size of 0 makes it measure the
    // string.
    char digestName[] = "MD5";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
        OSSL_PARAM_construct_end(),
    };
    // EVP_MAC_init refuses a null key pointer even for an empty key.
    static const unsigned char kNoKey = 0;
    const unsigned char* keyBytes = key.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.data());
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    // The short circuit keeps the required order of init, update and final, and stops at the first
    // failure.
    if (EVP_MAC_init(ctx.get(), keyBytes, key.size(), params) != 1 ||
        EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1 ||
        EVP_MAC_final(ctx.get(), out, &length, sizeof out) != 1)
        throw InvalidOperationException("HMAC-MD5 failed");
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string Hash::sha1(const std::string& strToEncrypt) { return HexDigest("SHA1", strToEncrypt); }

// What gets encrypted is the Base64 text of the input, not the input itself, so the result is
// encoded twice in all; rsaDecrypt undoes both layers, and the two must change together.
std::string Hash::rsaEncrypt(const std::string& strToEncrypt, const std::string& publicKey) {
    PkeyPtr key = ReadPublicKey(publicKey);
    const std::string plain = Base64::Encode(strToEncrypt);
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
        throw InvalidOperationException("RSA encryption could not be set up");
    }
    const size_t blockSize = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
    // PKCS#1 v1.5 padding takes at least 11 bytes of the block. A 2048-bit key has 256-byte
    // blocks, leaving 245; Base64 comes in fours, so 244 letters or 183 input bytes fit.
    if (plain.size() + 11 > blockSize) throw ArgumentException("The data is too long for one RSA block.");
    std::vector<unsigned char> out(blockSize);
    // Goes in as the room in the buffer and comes out as the bytes written.
    size_t length = out.size();
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &length, Bytes(plain), plain.size()) != 1) {
        throw ArgumentException("The data could not be RSA encrypted.");
    }
    return Base64::Encode(std::string_view(reinterpret_cast<const char*>(out.data()), length));
}

// data is the message, not its digest: EVP_DigestVerify does the hashing. A signature that does
// not match gives false, while malformed Base64, an unusable key or a failed setup throws.
bool Hash::rsaVerifyHash(const std::string& data, const std::string& signature, const std::string& publicKey) {
    const std::string sig = Base64::Decode(signature);
    PkeyPtr key = ReadPublicKey(publicKey);
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;  // owned by ctx
    if (!ctx || EVP_DigestVerifyInit_ex(ctx.get(), &pctx, "SHA1", nullptr, nullptr, key.get(), nullptr) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1) {
        throw InvalidOperationException("RSA verification could not be set up");
    }
    // The call can also return a negative value on errors; comparing with 1 keeps that from
    // counting as a match.
    return EVP_DigestVerify(ctx.get(), Bytes(sig), sig.size(), Bytes(data), data.size()) == 1;
}

// Peels the layers of rsaEncrypt from the outside: Base64 to cipher bytes, RSA to the inner Base64
// text, and Base64 again to the plain bytes.
std::string Hash::rsaDecrypt(const std::string& strToDecrypt, const std::string& privateKey) {
    const std::string cipher = Base64::Decode(strToDecrypt);
    PkeyPtr key = ReadPrivateKey(privateKey);
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
        throw InvalidOperationException("RSA decryption could not be set up");
    }
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
    // Newer OpenSSL hides a padding failure behind random output; this
    // operation reports it instead.
    unsigned int implicitRejection = 0;
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_uint(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION, &implicitRejection),
        OSSL_PARAM_construct_end()};
    EVP_PKEY_CTX_set_params(ctx.get(), params);
#endif
    // The plain text is shorter than the modulus, so a buffer of key size is enough; length then
    // shrinks to the true size.
    std::vector<unsigned char> out(static_cast<size_t>(EVP_PKEY_get_size(key.get())));
    size_t length = out.size();
    if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, Bytes(cipher), cipher.size()) != 1) {
        throw FormatException("The data could not be RSA decrypted.");
    }
    // A byte above 127 becomes '?', which is not in the Base64 alphabet, so the decoding below
    // throws FormatException for it.
    const std::string inner = AsAscii(std::string(reinterpret_cast<const char*>(out.data()), length));
    return AsAscii(Base64::Decode(inner));
}

std::string Hash::desEncrypt(const std::string& strToEncrypt, const std::string& encryptKey) {
    CheckDesKey(encryptKey);
    std::string cipher;
    // An empty text still encrypts to one block of padding, 8 bytes or 12 Base64 letters.
    if (!RunDes(true, encryptKey, strToEncrypt, cipher)) throw InvalidOperationException("DES encryption failed");
    return Base64::Encode(cipher);
}

std::string Hash::desDecrypt(const std::string& strToDecrypt, const std::string& decryptKey) {
    // Decoding precedes the key check, so when both are bad the caller sees the FormatException of
    // the text.
    const std::string cipher = Base64::Decode(strToDecrypt);
    CheckDesKey(decryptKey);
    // desEncrypt yields at least one whole block, so an empty input is refused along with partial
    // blocks.
    if (cipher.empty() || cipher.size() % 8 != 0) {
        throw FormatException("The DES cipher text is not a whole number of 8-byte blocks.");
    }
    std::string plain;
    if (!RunDes(false, decryptKey, cipher, plain)) {
        throw FormatException("The DES cipher text does not decrypt under this key (bad padding).");
    }
    return AsAscii(std::move(plain));
}

bool Hash::IsWeakDesKey(const std::string& key) {
    // The 4 weak and 12 semi-weak keys, each byte with its parity bit cleared.
    static const std::array<uint64_t, 16> kWeak = {
        0x0000000000000000ULL, 0xFEFEFEFEFEFEFEFEULL, 0xE0E0E0E0F0F0F0F0ULL, 0x1E1E1E1E0E0E0E0EULL,
        0x00FE00FE00FE00FEULL, 0xFE00FE00FE00FE00ULL, 0x1EE01EE00EF00EF0ULL, 0xE01EE01EF00EF00EULL,
        0x00E000E000F000F0ULL, 0xE000E000F000F000ULL, 0x1EFE1EFE0EFE0EFEULL, 0xFE1EFE1EFE0EFE0EULL,
        0x001E001E000E000EULL, 0x1E001E000E000E00ULL, 0xE0FEE0FEF0FEF0FEULL, 0xFEE0FEE0FEF0FEF0ULL};
    // False here means only that the key is not on the list, not that its size is usable.
    if (key.size() != 8) return false;
    uint64_t value = 0;
    // Packs the first byte highest and clears each byte's lowest bit, which DES reserves for
    // parity. Eight bytes of 0xFF thus become 0xFEFEFEFEFEFEFEFE and match the second entry.
    for (char c : key) value = (value << 8) | (static_cast<unsigned char>(c) & 0xFE);
    for (uint64_t weak : kWeak) {
        if (value == weak) return true;
    }
    return false;
}
