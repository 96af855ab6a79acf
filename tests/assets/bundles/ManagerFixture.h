/*
 * Gives each test its own engine, delivery set and HTTP server in a temporary folder. SetUp builds
 * the set and starts the server, Start() then makes the manager over the chosen prefixes and waits
 * for its table, and Load() brings in a bundle. The waiting is done by stepping engine frames, as
 * nothing else drives the engine here. To alter a delivery, change its files first, then set the
 * row's cells with RehashRow inside the edit given to Resign, which writes and signs the table
 * again.
 */
#pragma once
// A fresh engine, a delivery set of the content pack built with the tool's
// own code into a temporary folder, served by the local HTTP server and
// readable through a file: prefix, and helpers that tamper with it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/bundletool/delivery/DeliverySet.h"
#include "assets/bundles/AssetBundleManager.h"
#include "assets/bundles/AssetBundleManagerSingleton.h"
#include "assets/bundles/FileInfoTable.h"
#include "engine/assets/Hash128.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/io/Folders.h"
#include "tests/servers/http/DeliveryServer.h"

namespace bundles_test {

namespace fs = std::filesystem;
using LoadState = Zestrun::AssetBundleManager::LoadState;
using Mgr = Zestrun::AssetBundleManagerSingleton;

class ManagerFixture : public ::testing::Test {
public:
    void SetUp() override {
        // Shared by all tests of the process; together with the process id it gives each test a
        // folder of its own.
        static std::atomic<int> counter{0};
        m_Dir = fs::temp_directory_path() / ("bd_mgr_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        keys = delivery::DeliverySet::LoadKeys(BD_CONTENT_DIR);
        // The files must be in place before the server below is started on this folder.
        delivery::DeliverySet::BuildTo(BD_CONTENT_DIR, (m_Dir / "served").string(), keys);
        app = std::make_unique<engine::Application>();
        // Puts the engine's persistent data inside the temporary folder too, so one test finds
        // nothing that another has stored.
        engine::Folders::SetPersistentDataPath(m_Dir / "data");
        loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        loader->Install();
        server = std::make_unique<httppeer::DeliveryServer>(m_Dir / "served");
        ASSERT_TRUE(server->Start());
    }
    // The loader goes before the application it was installed in, and the server after both. The
    // folder is removed last, when none of them uses it any longer.
    void TearDown() override {
        loader.reset();
        app.reset();
        server.reset();
        engine::Folders::SetPersistentDataPath({});
        fs::remove_all(m_Dir);
    }

    // Both prefixes end in a slash, so a file name can be put straight after them.
    std::string HttpPrefix() const { return server->BaseUrl() + "AssetBundle/"; }
    std::string FilePrefix(const std::string& folder = "served") const {
        return "file://" + (m_Dir / folder / "AssetBundle").string() + "/";
    }
    // `folder` is "served" or a name given to CopyServed.
    fs::path Served(const std::string& file, const std::string& folder = "served") const {
        return m_Dir / folder / "AssetBundle" / file;
    }

    // Steps frames with the wall time they take until `done`, at most 5 s.
    static bool StepUntil(const std::function<bool()>& done) {
        // The condition is tested before the deadline, so one that already holds returns true
        // without stepping a frame. The sleep gives the server real time to answer between frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::Application::StepFrame(0.001);
        }
        return true;
    }
    // Keeps the same pace as StepUntil but waits for nothing: 10 frames take at least 10 ms.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::Application::StepFrame(0.001);
        }
    }
    // Makes the manager with these prefixes and waits for its tables.
    Zestrun::AssetBundleManager& Start(std::vector<std::string> prefixes, int32_t master = 0) {
        Mgr::Initialize(std::move(prefixes), master, 0);
        // A failed table ends the wait as well, so a test that needs the table must look at its
        // status.
        EXPECT_TRUE(StepUntil([] { return Mgr::GetFileInfoTableStatus() != LoadState::LOADING &&
                                          Mgr::GetFileInfoTableStatus() != LoadState::INIT; }));
        return *Mgr::instance();
    }
    // Loads a bundle through the facade and waits for its end.
    LoadState Load(const std::string& name) {
        Mgr::LoadAssetBundle(name);
        // Ends at the first status other than LOADING, a failure included, and the caller judges
        // the returned state. The reference taken by the load is not given back here.
        EXPECT_TRUE(StepUntil([&] { return Mgr::GetLoadStatus(name) != LoadState::LOADING; })) << name;
        return Mgr::GetLoadStatus(name);
    }

    // Rewrites a folder's table through `edit` on its rows' cells (header
    // excluded) and signs it again, as a build with those rows would.
    void Resign(const std::function<void(std::vector<std::vector<std::string>>&)>& edit,
                const std::string& folder = "served") {
        // Reads the cells by position and expects the seven-column header that the build writes.
        std::ifstream in(Served("ABManifest.csv", folder));
        std::string line, header;
        std::getline(in, header);
        std::vector<std::vector<std::string>> rows;
        while (std::getline(in, line)) {
            // Splitting with getline drops an empty last cell, so rows are padded to seven cells
            // for `edit` to index freely. The old signature row has no name and is left out, since
            // a new one is made below.
            std::vector<std::string> cells;
            std::stringstream s(line);
            std::string cell;
            while (std::getline(s, cell, '\t')) cells.push_back(cell);
            while (cells.size() < 7) cells.emplace_back();
            if (!cells[0].empty()) rows.push_back(cells);
        }
        edit(rows);
        std::vector<std::string> lines{header};
        for (auto& r : rows) {
            std::string l;
            // Joins the cells with tabs between them and none in front, so the signed line is
            // exactly the line written.
            for (size_t i = 0; i < r.size(); ++i) l += (i ? "\t" : "") + r[i];
            lines.push_back(l);
        }
        std::string text;
        for (auto& l : lines) text += l + "\n";
        // Two tabs before and four after put the signature in the third of seven cells, the HASH
        // column.
        text += "\t\t" + Zestrun::SignFileInfoLines(lines, keys.keys.infoKeyPhrase) + "\t\t\t\t\n";
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the method returns.
        std::ofstream(Served("ABManifest.csv", folder), std::ios::binary) << text;
    }
    // The hash and CRC cells of a row set from the file as it now is.
    void RehashRow(std::vector<std::vector<std::string>>& rows, const std::string& name, const std::string& file,
                   const std::string& folder = "served") {
        // Reads the file as it is on disk now, so it has to be changed before this call. Only the
        // rows in memory are updated; Resign writes them out.
        std::ifstream in(Served(file, folder), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto& r : rows)
            if (r[0] == name) {
                // Cells 2, 3 and 4 hold the hash, the length and the CRC. The length is set too,
                // since a changed file may have another size.
                r[2] = engine::Hash128::Of(bytes).ToString();
                r[3] = std::to_string(bytes.size());
                r[4] = std::to_string(engine::Crc32Of(bytes));
            }
    }
    // Changes the lowest bit of one byte and keeps the size; a second call at the same place
    // restores the file.
    void Flip(const fs::path& path, size_t at) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(static_cast<std::streamoff>(at));
        const char c = static_cast<char>(f.get());
        f.seekp(static_cast<std::streamoff>(at));
        f.put(static_cast<char>(c ^ 0x01));
    }
    // Makes a second delivery beside the first, to be named as `folder` in the other helpers. `to`
    // must not hold a copy yet, because fs::copy reports an error for files that already exist.
    void CopyServed(const std::string& to) {
        fs::create_directories(m_Dir / to);
        fs::copy(m_Dir / "served", m_Dir / to, fs::copy_options::recursive);
    }

    fs::path m_Dir;
    // The set is built and signed again with these same keys, so a table rewritten by Resign still
    // carries a matching signature.
    delivery::DeliveryKeys keys;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::ContentLoader> loader;
    std::unique_ptr<httppeer::DeliveryServer> server;
};

}  // namespace bundles_test
