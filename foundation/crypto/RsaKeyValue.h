#pragma once
// RsaKeyValue — an RSA key written in the XML key-value form
//
//     <RSAKeyValue><Modulus>Base64</Modulus><Exponent>Base64</Exponent></RSAKeyValue>
//
// (white space between the elements allowed; private elements, when
// present, are ignored: only the public half is built). The key is built
// with EVP_PKEY_fromdata and checks PKCS#1 v1.5 signatures over SHA-1
// digests. RsaSigner is its counterpart for the content tools: it signs
// with a Base64 DER PKCS#1 RSAPrivateKey.
//
// Errors: a text that is not such a key, or a modulus outside 1024 to 4096
// bits, throws FormatException; messages never carry the key.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class RsaKeyValue {
public:
    static RsaKeyValue FromXml(const std::string& xml);

    // Bits of the modulus.
    int bits() const { return m_Bits; }
    // Whether `signature` is a PKCS#1 v1.5 signature of the 20-byte SHA-1
    // digest. A signature of the wrong length is simply invalid.
    bool VerifySha1Digest(std::span<const uint8_t> digest, std::span<const uint8_t> signature) const;

private:
    std::shared_ptr<void> m_Key;  // the EVP_PKEY
    int m_Bits = 0;               // modulus bits
};

class RsaSigner {
public:
    // privateKey: Base64 of a DER PKCS#1 RSAPrivateKey. Throws
    // ArgumentException when it is not one.
    explicit RsaSigner(const std::string& privateKey);
    // The PKCS#1 v1.5 signature of a SHA-1 digest (modulus-length bytes).
    std::vector<uint8_t> SignSha1Digest(std::span<const uint8_t> digest) const;

private:
    std::shared_ptr<void> m_Key;  // the EVP_PKEY
};
