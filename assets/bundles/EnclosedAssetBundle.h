#pragma once
// Enclosed bundles: a delivered bundle (the envelope) that holds one raw
// bytes file, named after the bundle's last path segment without the
// extension after its last ".", whose bytes are
//
//     AES-256-CBC / PKCS#7 ( RSA-1024 PKCS#1 v1.5 SHA-1 signature (128 bytes) || inner bundle )
//
// DecryptAssetBundle takes outside bytes: it decrypts and hashes in one
// streaming pass with a 64 KiB buffer, and hands the inner bytes back only
// when the padding is sound and the signature matches them. No part of a
// payload that fails is ever returned.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/bundles/BundleKeys.h"

namespace Zestrun {

inline constexpr size_t ASYMETRIC_BLOCK_ENCRYPTED_LENGTH = 128;  // signature bytes before the inner bundle

// "staticdata" -> "staticdata", "a/b/c.d" -> "c", "a.b/c" -> "c".
std::string EnclosedAssetName(const std::string& bundleName);

// The inner bundle's bytes, or none. `encloseVersion` and `name` are
// carried for reports; the result depends on the payload alone.
std::optional<std::vector<uint8_t>> DecryptAssetBundle(std::span<const uint8_t> payload, int32_t encloseVersion,
                                                       const std::string& name, const BundleKeys& keys);

// The envelope payload of an inner bundle, for the tools: the signature is
// made with `signer`.
std::vector<uint8_t> EncryptAssetBundle(std::span<const uint8_t> inner, const RsaSigner& signer,
                                        const BundleKeys& keys);

}  // namespace Zestrun
