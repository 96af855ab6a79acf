/*
 * Turns a content folder into the files to deliver: a manifest and a bytes file for every packed
 * bundle, then one signed table with a row per bundle. LoadKeys supplies the signing key, the
 * bundle keys and the list of enclosed names that Build works with. Build does its work in memory,
 * and BuildTo puts the result into the AssetBundle folder. Verify reads such a folder back and
 * returns what does not fit as lines of text. Building and checking share the same helpers for
 * file stems, enclosed asset names and asset paths, so a change to one of those rules reaches
 * both.
 */
#include "apps/bundletool/delivery/DeliverySet.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "assets/bundles/EnclosedAssetBundle.h"
#include "assets/bundles/FileInfoTable.h"
#include "assets/bundles/PerBundleManifest.h"
#include "engine/assets/Hash128.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/content/bundle/BundleDirectory.h"
#include "engine/content/bundle/BundlePacker.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/ReadFile.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONObjectParser.h"

namespace delivery {

namespace fs = std::filesystem;

namespace {

// Delivered files lie side by side in one folder, so the segments of a name are joined with "-":
// "ui/shop" becomes "ui-shop". Verify finds the files again through the same mapping.
std::string FileStem(const std::string& bundleName) {
    std::string stem = bundleName;
    std::replace(stem.begin(), stem.end(), '/', '-');
    return stem;
}

// The envelope of an enclosed bundle: one raw-bytes file named after the
// bundle's last segment, holding the encrypted, signed inner bytes.
std::vector<uint8_t> Envelope(const std::string& bundleName, const std::vector<uint8_t>& inner,
                              const RsaSigner& signer, const Zestrun::BundleKeys& keys) {
    const std::string asset = Zestrun::EnclosedAssetName(bundleName);
    engine::AssetBundleWriter writer(bundleName);
    // Verify recognises this entry by its raw-bytes kind and by its first object carrying the
    // enclosed asset name, so both must stay as they are here.
    writer.AddFile("Assets/Enclosed/" + asset + ".bytes", engine::BundlePayloadKind::RawBytes, {{asset, "TextAsset"}},
                   Zestrun::EncryptAssetBundle(inner, signer, keys));
    return writer.Write();
}

// Asset paths of a container: its files, then its scenes, in directory order.
std::vector<std::string> AssetPaths(const std::vector<uint8_t>& container) {
    std::string error;
    const auto directory = engine::ReadBundleDirectory(container, error);
    // An unreadable container throws here. Verify calls this only on bytes whose directory it has
    // already read.
    if (!directory) throw ArgumentException(error);
    std::vector<std::string> paths;
    for (const auto& f : directory->files) paths.push_back(f.path);
    for (const auto& s : directory->scenes) paths.push_back(s.path);
    return paths;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

DeliveryKeys DeliverySet::LoadKeys(const std::string& contentDir) {
    DeliveryKeys out;
    // The two reads that follow take no path of their own, so build.json is loaded ahead of them.
    GameConfig::Load((fs::path(contentDir) / "config" / "build.json").string());
    out.keys = Zestrun::BundleKeys::FromBuildSettings();
    out.enclosedNames = Zestrun::GameConfig::encryptedAssetBundleNames;
    const fs::path signing = fs::path(contentDir) / "config" / "bundle-signing.json";
    std::string text;
    if (engine::ReadFile(signing, text) != engine::ReadStatus::Ok)
        throw InvalidOperationException("Signing configuration not found: " + signing.string());
    size_t end = 0;
    const JSONObjectPtr root = JSONObjectParser::parseJSONObject(text, 0, end);
    if (!root || root->type != JSONObject::Type::OBJECT)
        throw InvalidOperationException("Signing configuration is not a JSON object: " + signing.string());
    const JSONKeyList& keys = *root->keys();
    const JSONList& values = *root->list();
    // Keys and values are parallel lists, so the shorter one bounds the loop. There is no early
    // exit: if the key occurs twice, the last string value is kept.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i] == "bundle_rsa_private_key" && values[i] && values[i]->type == JSONObject::Type::STRING)
            out.signingKey = values[i]->str().value_or("");
    // An absent key, a value that is not a string and an empty string all end up here, because
    // each leaves signingKey empty.
    if (out.signingKey.empty()) throw KeyNotFoundException("Signing setting missing: bundle_rsa_private_key");
    return out;
}

std::vector<DeliveredFile> DeliverySet::Build(const std::string& contentDir, const DeliveryKeys& keys) {
    const std::vector<engine::PackedBundle> bundles = engine::BundlePacker::Pack(contentDir);
    const RsaSigner signer(keys.signingKey);
    // Ids are handed out in a pass of their own, so a bundle may depend on one that comes later in
    // the list.
    std::map<std::string, int> referIds;
    for (const auto& b : bundles) {
        // The name becomes both a cell of a tab-separated row and part of a file name, so it is
        // checked before anything is built from it.
        if (!engine::IsDeliveryBundleName(b.name))
            throw ArgumentException("bundle \"" + b.name + "\": not a delivery name (letters, digits, "
                                            "\"_\", \"-\", \".\" in segments joined by \"/\", at most 128)");
        // The right side of an assignment is evaluated first, so size() does not yet count the new
        // key: the first bundle gets 1, the second 2.
        referIds[b.name] = static_cast<int>(referIds.size()) + 1;
    }
    // A misspelt enclosed name would otherwise match no bundle, and the bundle it meant would go
    // out without its envelope.
    for (const auto& name : keys.enclosedNames)
        if (referIds.count(name) == 0)
            throw ArgumentException("enclosed bundle \"" + name + "\" is not declared in bundles.json");

    std::vector<DeliveredFile> files;
    // The header is the first element of the list handed to the signing call, so changing a column
    // title changes the signed input too.
    std::vector<std::string> lines{"NAME\tREFERID\tHASH\tLENGTH\tCRC\tENCLOSE\tDEPEND"};
    for (const auto& b : bundles) {
        const bool enclosed =
            std::find(keys.enclosedNames.begin(), keys.enclosedNames.end(), b.name) != keys.enclosedNames.end();
        std::vector<uint8_t> delivered = enclosed ? Envelope(b.name, b.bytes, signer, keys.keys) : b.bytes;
        std::string depend;
        // Dependencies are written as ids joined by "+": ids 1 and 3 give "1+3", none gives an
        // empty cell. at() throws for a dependency that was not packed.
        for (const auto& d : b.dependencies) depend += (depend.empty() ? "" : "+") + std::to_string(referIds.at(d));
        // CRC, hash and length describe the bytes as delivered, which for an enclosed bundle means
        // the envelope, since Verify measures the file on disk.
        const uint32_t crc = engine::Crc32Of(delivered);
        lines.push_back(b.name + "\t" + std::to_string(referIds.at(b.name)) + "\t" +
                        engine::Hash128::Of(delivered).ToString() + "\t" + std::to_string(delivered.size()) + "\t" +
                        std::to_string(crc) + "\t" + (enclosed ? "1" : "0") + "\t" + depend);
        // The manifest lists the assets of the plain bundle, not the single asset of an envelope.
        files.push_back({b.name, FileStem(b.name) + ".manifest",
                         Bytes(Zestrun::WritePerBundleManifest(AssetPaths(b.bytes), b.dependencies))});
        // The move comes last because the row above still reads delivered for its hash and size.
        files.push_back({b.name, FileStem(b.name) + ".bytes", std::move(delivered)});
    }
    std::string table;
    for (const auto& line : lines) table += line + "\n";
    // The signature sits in the HASH column of a closing row whose other six cells are empty. It
    // is computed from the header and bundle rows, before this row exists.
    table += "\t\t" + Zestrun::SignFileInfoLines(lines, keys.keys.infoKeyPhrase) + "\t\t\t\t\n";
    files.push_back({"", Zestrun::GetFileInfoFileName(), Bytes(table)});
    return files;
}

// Everything is built before the disk is touched, so an exception from Build leaves the folder as
// it was. The files are written in Build's order with the table last; a failed write throws,
// leaves the earlier files in place and never reaches the table.
std::vector<DeliveredFile> DeliverySet::BuildTo(const std::string& contentDir, const std::string& outDir,
                                                const DeliveryKeys& keys) {
    std::vector<DeliveredFile> files = Build(contentDir, keys);
    const fs::path folder = fs::path(outDir) / "AssetBundle";
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const auto& f : files) {
        std::string error;
        if (!engine::AtomicWrite(folder / f.fileName,
                                 std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()), &error))
            throw InvalidOperationException("cannot write " + (folder / f.fileName).string() + ": " + error);
    }
    return files;
}

// An empty result means every check passed. A missing or rejected table returns at once, as there
// are no rows to go through; after that, problems are collected across all rows, and a row is
// abandoned only when its next step lacks its input.
std::vector<std::string> DeliverySet::Verify(const std::string& outDir, const Zestrun::BundleKeys& keys,
                                             const std::vector<std::string>& enclosedNames) {
    std::vector<std::string> failures;
    const fs::path folder = fs::path(outDir) / "AssetBundle";
    std::string tableText;
    if (engine::ReadFile(folder / Zestrun::GetFileInfoFileName(), tableText) != engine::ReadStatus::Ok)
        return {Zestrun::GetFileInfoFileName() + ": missing"};
    const auto read = Zestrun::ReadFileInfoTable(tableText, keys.infoKeyPhrase);
    if (read.flags != Zestrun::FileInfoError::SUCCESS)
        return {Zestrun::GetFileInfoFileName() + ": " + Zestrun::FileInfoErrorText(read.flags)};
    for (const auto& name : enclosedNames)
        if (!read.table->Find(name)) failures.push_back(name + ": enclosed bundle not in the table");
    for (const auto& row : read.table->rows) {
        const std::string& name = row->assetBundleName;
        if (read.table->LiesOnDependencyCycle(name)) failures.push_back(name + ": dependency cycle");
        std::string text;
        if (engine::ReadFile(folder / (FileStem(name) + ".bytes"), text) != engine::ReadStatus::Ok) {
            failures.push_back(name + ": bundle file missing");
            continue;
        }
        const std::vector<uint8_t> bytes = Bytes(text);
        // These three checks are independent, so a single damaged file can add several lines.
        if (static_cast<int64_t>(bytes.size()) != row->fileLength) failures.push_back(name + ": length differs");
        if (engine::Crc32Of(bytes) != row->crc32) failures.push_back(name + ": CRC differs");
        if (engine::Hash128::Of(bytes) != row->assetBundleHash) failures.push_back(name + ": hash differs");
        std::string error;
        auto directory = engine::ReadBundleDirectory(bytes, error);
        if (!directory) {
            failures.push_back(name + ": " + error);
            continue;
        }
        const bool enclosed = std::find(enclosedNames.begin(), enclosedNames.end(), name) != enclosedNames.end();
        // The given list, not the table, decides whether the row is opened as an envelope; a
        // disagreement is noted and the checks go on.
        if ((row->encloseVersion != 0) != enclosed) failures.push_back(name + ": ENCLOSE does not match the enclosed names");
        // Starts as the delivered bytes and is replaced by the decrypted ones for an enclosed
        // bundle, so the checks after the branch treat both kinds alike.
        std::vector<uint8_t> inner = bytes;
        if (enclosed) {
            const std::string asset = Zestrun::EnclosedAssetName(name);
            const engine::BundleFileEntry* entry = nullptr;
            // entry points into directory->files, so it may be used only until directory is
            // reassigned further down.
            for (const auto& f : directory->files)
                if (f.kind == engine::BundlePayloadKind::RawBytes && !f.objects.empty() && f.objects[0].name == asset) entry = &f;
            if (entry == nullptr) {
                failures.push_back(name + ": cannot find enclosed asset bundle");
                continue;
            }
            const auto payload = engine::BundleDirectory::Payload(bytes, entry->offset, entry->length);
            auto decrypted = Zestrun::DecryptAssetBundle(payload, row->encloseVersion, name, keys);
            if (!decrypted) {
                failures.push_back(name + ": decrypt enclosed asset bundle fail");
                continue;
            }
            inner = std::move(*decrypted);
            // From here directory describes the decrypted bundle, so the name compared below is
            // the inner container's.
            directory = engine::ReadBundleDirectory(inner, error);
            if (!directory) {
                failures.push_back(name + ": enclosed asset not an asset bundle: " + error);
                continue;
            }
        }
        if (directory->name != name) failures.push_back(name + ": the container names itself \"" + directory->name + "\"");
        std::string manifest;
        if (engine::ReadFile(folder / (FileStem(name) + ".manifest"), manifest) != engine::ReadStatus::Ok) {
            failures.push_back(name + ": manifest missing");
            continue;
        }
        std::vector<std::string> listed;
        Zestrun::parsePerBundleManifest(manifest, [&](const std::string& p) { listed.push_back(p); });
        // The comparison is order-sensitive: the same paths in another order count as a
        // difference.
        if (listed != AssetPaths(inner)) failures.push_back(name + ": manifest lists other assets than the bundle");
    }
    return failures;
}

}  // namespace delivery
