#pragma once
// DeliverySet — the files a delivery prefix serves, as bundletool writes and
// checks them:
//
//     AssetBundle/<name with "/" as "-">.bytes     each bundle (an envelope for enclosed names)
//     AssetBundle/<name with "/" as "-">.manifest  its asset paths and dependencies
//     AssetBundle/ABManifest.csv                   the signed file-info table
//
// The bundles are those of content/bundles/bundles.json (BundlePacker). The
// names listed in Zestrun::GameConfig::encryptedAssetBundleNames, and only
// those, are enclosed (ENCLOSE 1). The table lists every bundle in the
// declaration's order with REFERIDs 1, 2, ..., its dependencies, and the
// LENGTH, CRC-32 and MD5 of each file as delivered. The same content and keys
// give the same bytes on every run.
//
// Keys: the public ones come from content/config/build.json (loaded through
// GameConfig::Load), the signing key from content/config/bundle-signing.json,
// which only this tool reads and which is never shipped.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/bundles/BundleKeys.h"

namespace delivery {

struct DeliveryKeys {
    Zestrun::BundleKeys keys;     // table phrase, AES key and IV, public RSA key
    std::string signingKey;       // Base64 DER PKCS#1 RSAPrivateKey
    std::vector<std::string> enclosedNames;  // the bundles to enclose
};

struct DeliveredFile {
    std::string bundleName;       // the bundle the file belongs to ("" for the table)
    std::string fileName;         // its name in the AssetBundle folder
    std::vector<uint8_t> bytes;   // its contents
};

class DeliverySet {
public:
    // Loads the keys of a content folder (its build.json and
    // bundle-signing.json). Throws with a message naming the file or key.
    static DeliveryKeys LoadKeys(const std::string& contentDir);
    // Builds the set; throws ArgumentException naming the problem.
    static std::vector<DeliveredFile> Build(const std::string& contentDir, const DeliveryKeys& keys);
    // Builds and writes each file to "<outDir>/AssetBundle/" atomically.
    static std::vector<DeliveredFile> BuildTo(const std::string& contentDir, const std::string& outDir,
                                              const DeliveryKeys& keys);
    // Checks a written set with the client's readers: the table's signature
    // and flags, each file's length, CRC and hash, each bundle's directory,
    // each envelope's signature and inner bundle, each manifest's list.
    // Returns one message per failure; empty when the set is sound.
    static std::vector<std::string> Verify(const std::string& outDir, const Zestrun::BundleKeys& keys,
                                           const std::vector<std::string>& enclosedNames);
};

}  // namespace delivery
