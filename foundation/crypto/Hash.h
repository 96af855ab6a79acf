#pragma once
// Hash — the game's text digests and ciphers, as static operations on texts.
//
// md5 is the one in daily use: requests are signed with it and every signed
// reply is checked against it, so its exact output (32 lower-case hex digits of
// the UTF-8 bytes) is part of the wire formats. The others complete the class.
// Every primitive comes from OpenSSL's EVP layer; DES lives only in OpenSSL's
// legacy provider, which is loaded into a library context of its own so that
// the default context (SHA-1, AES, RSA) stays as it is.
//
// Errors: malformed Base64 throws FormatException; an unusable key (bad
// Base64 or DER, not 8 bytes or a weak DES key) throws ArgumentException; a
// cipher text that does not decrypt (wrong key, length or padding) throws
// FormatException; data too long for one RSA block throws ArgumentException.

#include <string>
#include <string_view>

class Hash {
public:
    Hash() = default;

    // Key text kept for callers of the DES operations (none of them reads it);
    // set from the build configuration at start-up.
    static std::string DES_KEY;
    // Initialisation vector of both DES operations, 8 bytes; set from the
    // build configuration at start-up.
    static std::string DES_IV;

    // MD5 of the UTF-8 bytes as 32 lower-case hex digits.
    static std::string md5(const std::string& strToEncrypt);
    // HMAC-MD5 of the bytes under the key: the 16 raw digest bytes. Any key
    // length works (HMAC hashes a key longer than 64 bytes first). The save
    // file's digest is the Base64 of this under the save key.
    static std::string hmacMd5(std::string_view key, std::string_view data);
    // SHA-1 of the UTF-8 bytes as 40 lower-case hex digits.
    static std::string sha1(const std::string& strToEncrypt);

    // Base64 of the RSA PKCS#1 v1.5 encryption of the Base64 text of the
    // UTF-8 bytes; publicKey is the Base64 of a DER SubjectPublicKeyInfo.
    static std::string rsaEncrypt(const std::string& strToEncrypt, const std::string& publicKey);
    // Whether signature (Base64) is a PKCS#1 v1.5 SHA-1 signature of data.
    static bool rsaVerifyHash(const std::string& data, const std::string& signature, const std::string& publicKey);
    // Inverse of rsaEncrypt; privateKey is the Base64 of a DER PKCS#1
    // RSAPrivateKey of version 0. Bytes above 127 read back as '?'.
    static std::string rsaDecrypt(const std::string& strToDecrypt, const std::string& privateKey);

    // Base64 of DES-CBC with PKCS#7 padding of the UTF-8 bytes under the UTF-8
    // bytes of encryptKey and DES_IV.
    static std::string desEncrypt(const std::string& strToEncrypt, const std::string& encryptKey);
    // Inverse of desEncrypt; the plain bytes read as ASCII (above 127: '?').
    static std::string desDecrypt(const std::string& strToDecrypt, const std::string& decryptKey);

    // Whether 8 key bytes are one of DES's weak or semi-weak keys (parity
    // bits ignored); EVP does not refuse them, so the DES operations do.
    static bool IsWeakDesKey(const std::string& key);
};
