/*
 * Packs an inner bundle behind its signature and encrypts both, and undoes this while checking the
 * result. EncryptAssetBundle signs the SHA-1 digest of the inner bytes, puts the signature in
 * front and encrypts the whole. DecryptAssetBundle takes the signature off the front, decrypts the
 * rest piece by piece while hashing it, and verifies at the end. Both rely on a signature of
 * exactly 128 bytes and on the same key and IV.
 */
#include "assets/bundles/EnclosedAssetBundle.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/errors/Exceptions.h"

namespace Zestrun {

namespace {

// Lets unique_ptr free the context on the early returns below.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

constexpr size_t kReadBuffer = 65536;  // plaintext read per piece
constexpr int kBlock = 16;             // AES block

}  // namespace

std::string EnclosedAssetName(const std::string& bundleName) {
    const size_t slash = bundleName.rfind('/');
    // The path is cut off before the dot is looked for, so a dot in a folder name can't shorten
    // the result. Only the last dot counts: "x/a.b.c" gives "a.b".
    std::string last = slash == std::string::npos ? bundleName : bundleName.substr(slash + 1);
    const size_t dot = last.rfind('.');
    if (dot != std::string::npos) last.resize(dot);
    return last;
}

std::optional<std::vector<uint8_t>> DecryptAssetBundle(std::span<const uint8_t> payload, int32_t encloseVersion,
                                                       const std::string& name, const BundleKeys& keys) {
    (void)encloseVersion;
    (void)name;
    // A payload is whole blocks and holds at least the signature and one
    // padding block.
    if (payload.size() < ASYMETRIC_BLOCK_ENCRYPTED_LENGTH + kBlock || payload.size() % kBlock != 0) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> cipher(EVP_CIPHER_CTX_new());
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> sha(EVP_MD_CTX_new());
    if (!cipher || !sha || EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, keys.aesKey.data(),
                                              keys.aesIv.data()) != 1 ||
        EVP_DigestInit_ex(sha.get(), EVP_sha1(), nullptr) != 1)
        return std::nullopt;

    // The decryptor holds back the last block (its padding), so the first
    // 128 plaintext bytes come out of the first 144 cipher bytes.
    uint8_t signature[ASYMETRIC_BLOCK_ENCRYPTED_LENGTH + kBlock];
    int got = 0;
    if (EVP_DecryptUpdate(cipher.get(), signature, &got, payload.data(),
                          static_cast<int>(ASYMETRIC_BLOCK_ENCRYPTED_LENGTH + kBlock)) != 1 ||
        got != static_cast<int>(ASYMETRIC_BLOCK_ENCRYPTED_LENGTH))
        return std::nullopt;

    // The rest, in pieces, straight into the output sized for the inner bundle.
    std::vector<uint8_t> output(payload.size() - ASYMETRIC_BLOCK_ENCRYPTED_LENGTH);
    // In the loop, written stays 144 behind read: 128 signature bytes and the block held back. The
    // output therefore has room for the current piece plus one block at each call.
    size_t written = 0;
    size_t read = ASYMETRIC_BLOCK_ENCRYPTED_LENGTH + kBlock;
    while (read < payload.size()) {
        // The buffer size is a multiple of 16 and so is the payload, so pieces are whole blocks.
        const size_t piece = std::min(kReadBuffer, payload.size() - read);
        int out = 0;
        if (EVP_DecryptUpdate(cipher.get(), output.data() + written, &out, payload.data() + read,
                              static_cast<int>(piece)) != 1)
            return std::nullopt;
        // The signature went to its own buffer and is not hashed, which matches what
        // EncryptAssetBundle signs.
        EVP_DigestUpdate(sha.get(), output.data() + written, static_cast<size_t>(out));
        written += static_cast<size_t>(out);
        read += piece;
    }
    int last = 0;
    // The final block: a bad padding fails here.
    if (EVP_DecryptFinal_ex(cipher.get(), output.data() + written, &last) != 1) return std::nullopt;
    // The padding is already removed, so last is 0 to 15 and the digest covers the exact inner
    // length. For 20 inner bytes the payload is 160: the loop yields 16 bytes and this step 4.
    EVP_DigestUpdate(sha.get(), output.data() + written, static_cast<size_t>(last));
    written += static_cast<size_t>(last);
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(sha.get(), digest, &digestLength) != 1 || digestLength != 20) return std::nullopt;
    if (!keys.rsaKey.VerifySha1Digest({digest, 20}, {signature, ASYMETRIC_BLOCK_ENCRYPTED_LENGTH})) return std::nullopt;
    // Drops the unused padding room, 32 bytes down to 20 in that example.
    output.resize(written);
    return output;
}

std::vector<uint8_t> EncryptAssetBundle(std::span<const uint8_t> inner, const RsaSigner& signer,
                                        const BundleKeys& keys) {
    uint8_t digest[20];
    unsigned int length = 0;
    EVP_Digest(inner.data(), inner.size(), digest, &length, EVP_sha1(), nullptr);
    const std::vector<uint8_t> signature = signer.SignSha1Digest({digest, 20});
    // DecryptAssetBundle splits at a fixed 128 bytes, so a signature of another length would shift
    // the inner bundle.
    if (signature.size() != ASYMETRIC_BLOCK_ENCRYPTED_LENGTH)
        throw ArgumentException("The signing key must be a 1024-bit RSA key.");
    std::vector<uint8_t> plain(signature);
    plain.insert(plain.end(), inner.begin(), inner.end());
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> cipher(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so one extra block is enough: 148 plain bytes encrypt to 160,
    // 144 from the update and 16 from the final call.
    std::vector<uint8_t> out(plain.size() + kBlock);
    int a = 0, b = 0;
    if (!cipher ||
        EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, keys.aesKey.data(), keys.aesIv.data()) != 1 ||
        EVP_EncryptUpdate(cipher.get(), out.data(), &a, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), out.data() + a, &b) != 1)
        throw InvalidOperationException("AES encryption failed");
    out.resize(static_cast<size_t>(a + b));
    return out;
}

}  // namespace Zestrun
