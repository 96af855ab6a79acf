/*
 * Makes and checks RSA signatures over SHA-1 digests that the caller has already computed. The
 * checking key comes from XML: Element cuts out a field, Number turns it into a big integer, and
 * FromXml assembles the key from the two numbers. The signing key comes from Base64 DER through
 * OpenSSL's decoder. Both classes hold their key in a shared_ptr, so copies share one EVP_PKEY,
 * and both set the same padding and digest, which must stay in step for signatures to verify.
 */
#include "foundation/crypto/RsaKeyValue.h"

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>  // the padding names only

#include <string_view>

#include "engine/core/errors/Exceptions.h"
#include "foundation/crypto/Base64.h"

namespace {

struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
struct BldFree {
    void operator()(OSSL_PARAM_BLD* b) const { OSSL_PARAM_BLD_free(b); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct DecoderCtxFree {
    void operator()(OSSL_DECODER_CTX* c) const { OSSL_DECODER_CTX_free(c); }
};

// Takes over the caller's reference. The deleter travels inside the shared_ptr, which lets the
// header use void and stay free of OpenSSL includes.
std::shared_ptr<void> Own(EVP_PKEY* key) {
    return std::shared_ptr<void>(key, [](void* k) { EVP_PKEY_free(static_cast<EVP_PKEY*>(k)); });
}

// The text between <tag> and </tag>, trimmed; throws when missing.
std::string Element(const std::string& xml, const std::string& tag) {
    // Tags are matched literally, so one with attributes or inner spaces counts as missing.
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    const size_t start = xml.find(open);
    if (start == std::string::npos) throw FormatException("RSA key value has no " + tag);
    const size_t from = start + open.size();
    const size_t end = xml.find(close, from);
    if (end == std::string::npos) throw FormatException("RSA key value has no closing " + tag);
    // Catches a second opening tag before the closing one, as in <Modulus>A<Modulus>B</Modulus>.
    // Without one, find returns npos, the largest size_t, which is not below end.
    if (xml.find(open, from) < end) throw FormatException("RSA key value repeats " + tag);
    // The view points into xml, and trimming only moves its ends; the copy is made on return.
    std::string_view text(xml.data() + from, end - from);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

// Reads the decoded bytes as one unsigned number, highest byte first. The parameter what names the
// field in errors, so that the key text stays out of them.
std::unique_ptr<BIGNUM, BnFree> Number(const std::string& base64, const char* what) {
    std::string bytes;
    try {
        bytes = Base64::Decode(base64);
    } catch (const FormatException&) {
        throw FormatException(std::string("RSA key value: the ") + what + " is not Base64");
    }
    if (bytes.empty()) throw FormatException(std::string("RSA key value: the ") + what + " is empty");
    std::unique_ptr<BIGNUM, BnFree> n(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr));
    if (!n) throw FormatException(std::string("RSA key value: the ") + what + " does not convert");
    return n;
}

}  // namespace

RsaKeyValue RsaKeyValue::FromXml(const std::string& xml) {
    const size_t root = xml.find("<RSAKeyValue>");
    if (root == std::string::npos || xml.find("</RSAKeyValue>") == std::string::npos)
        throw FormatException("RSA key value: not an RSAKeyValue element");
    auto n = Number(Element(xml, "Modulus"), "modulus");
    auto e = Number(Element(xml, "Exponent"), "exponent");
    // Counts from the highest set bit, so leading zero bytes add nothing: 128 bytes starting with
    // 0x80 make 1024 bits, while a first byte of 0x7F makes 1023 and is refused.
    const int bits = BN_num_bits(n.get());
    if (bits < 1024 || bits > 4096) throw FormatException("RSA key value: the modulus must have 1024 to 4096 bits");
    // Odd and at least 2 bits long means 3 is the smallest exponent accepted; the common 65537 has
    // 17 bits.
    if (BN_is_odd(e.get()) == 0 || BN_num_bits(e.get()) < 2 || BN_num_bits(e.get()) > 64)
        throw FormatException("RSA key value: the exponent is not a usable public exponent");

    // The builder only refers to n and e until OSSL_PARAM_BLD_to_param copies them into the array,
    // so both must stay alive up to that call.
    std::unique_ptr<OSSL_PARAM_BLD, BldFree> bld(OSSL_PARAM_BLD_new());
    if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        throw InvalidOperationException("RSA parameters could not be built");
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1 || key == nullptr)
        throw FormatException("RSA key value: not a valid public key");
    RsaKeyValue value;
    value.m_Key = Own(key);
    value.m_Bits = bits;
    return value;
}

bool RsaKeyValue::VerifySha1Digest(std::span<const uint8_t> digest, std::span<const uint8_t> signature) const {
    // A default-constructed object has no key; it answers false, as do setup failures below, so
    // this method reports no errors by exception.
    if (!m_Key || digest.size() != 20) return false;
    // The context belongs to this call alone, and the shared key is only borrowed.
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(m_Key.get()), nullptr));
    if (!ctx || EVP_PKEY_verify_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha1()) != 1)
        return false;
    // Zero and negative results both mean no valid signature.
    return EVP_PKEY_verify(ctx.get(), signature.data(), signature.size(), digest.data(), digest.size()) == 1;
}

RsaSigner::RsaSigner(const std::string& privateKey) {
    std::string der;
    try {
        der = Base64::Decode(privateKey);
    } catch (const FormatException&) {
        throw ArgumentException("The signing key is not valid Base64.");
    }
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, DecoderCtxFree> dctx(
        OSSL_DECODER_CTX_new_for_pkey(&raw, "DER", "type-specific", "RSA", EVP_PKEY_KEYPAIR, nullptr, nullptr));
    const auto* data = reinterpret_cast<const unsigned char*>(der.data());
    size_t left = der.size();
    // The decoder lowers left as it reads, so anything other than 0 means bytes after the key. raw
    // may already hold a key in that case, which is why the branch frees it; EVP_PKEY_free accepts
    // null.
    if (!dctx || OSSL_DECODER_from_data(dctx.get(), &data, &left) != 1 || raw == nullptr || left != 0) {
        EVP_PKEY_free(raw);
        throw ArgumentException("The signing key is not a DER RSAPrivateKey.");
    }
    m_Key = Own(raw);
}

std::vector<uint8_t> RsaSigner::SignSha1Digest(std::span<const uint8_t> digest) const {
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(m_Key.get()), nullptr));
    size_t length = 0;
    // With a null buffer, EVP_PKEY_sign only reports the room a signature needs, 256 bytes for a
    // 2048-bit key; the second call below does the signing.
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha1()) != 1 ||
        EVP_PKEY_sign(ctx.get(), nullptr, &length, digest.data(), digest.size()) != 1)
        throw InvalidOperationException("RSA signing is not available");
    std::vector<uint8_t> signature(length);
    if (EVP_PKEY_sign(ctx.get(), signature.data(), &length, digest.data(), digest.size()) != 1)
        throw InvalidOperationException("RSA signing failed");
    // The second call has set length to the bytes really written, which may be fewer than the room
    // first reported.
    signature.resize(length);
    return signature;
}
