// The asset-bundle manager's downloads and routines: URLs and request kinds,
// the retry protocol, the file-info table loads, the bundle load with its
// enclosed bundles, and the asset path table.

#include <algorithm>

#include "assets/bundles/AssetBundleManager.h"
#include "assets/bundles/BundleKeys.h"
#include "assets/bundles/EnclosedAssetBundle.h"
#include "assets/bundles/PerBundleManifest.h"
#include "engine/assets/CachedBundleRequest.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Url.h"
#include "foundation/config/ZestrunGameConfig.h"

namespace Zestrun {

using LoadState = AssetBundleManager::LoadState;
using Handler = AssetBundleManager::Handler;

namespace {

// Whether a counted start's or a request's result is still to be waited
// for. A finished operation or an ended routine is not: the routine goes on
// in the same step (a warm cache then loads a whole tree in one call).
bool MustWait(const engine::Wait& w) {
    // Only a started operation or a running routine suspends the caller. An Async wait with no
    // operation counts as finished, and kinds not named here are always waited for.
    switch (w.kind) {
        case engine::Wait::Kind::None: return false;
        case engine::Wait::Kind::Async: return w.operation && !w.operation->isDone();
        case engine::Wait::Kind::Routine: return w.routine.IsRunning();
        default: return true;
    }
}

constexpr const char kLegacyError[] =
    "jar:file: URLs name a file inside an application package, which this build does not have";

// The engine's current request kind: an HTTP GET or a cached bundle request.
class KilnWebRequestWrapper final : public AssetBundleManager::IWebRequestWrapper {
public:
    // Each constructor fills one of the two pointers, and the accessors pick whichever is set.
    // After Dispose both are empty, so the accessors fall through to their last value: 0 bytes, an
    // error, no bundle.
    explicit KilnWebRequestWrapper(std::shared_ptr<engine::HttpRequest> text) : m_Text(std::move(text)) {}
    explicit KilnWebRequestWrapper(std::shared_ptr<engine::CachedBundleRequest> bundle) : m_Bundle(std::move(bundle)) {}

    int64_t downloadedBytes() const override {
        return m_Text ? m_Text->downloadedBytes() : m_Bundle ? m_Bundle->downloadedBytes() : 0;
    }
    float progress() const override { return m_Text ? m_Text->progress() : m_Bundle ? m_Bundle->progress() : 0.0f; }
    // Only network-level errors; an HTTP error status is a finished reply.
    bool isError() const override {
        // A disposed wrapper reports an error, so a late reader cannot take it for a finished
        // reply.
        return m_Text ? m_Text->isNetworkError() : m_Bundle ? m_Bundle->isNetworkError() : true;
    }
    std::string error() const override {
        return m_Text ? m_Text->error() : m_Bundle ? m_Bundle->error() : std::string("disposed");
    }
    std::optional<std::string> text() const override {
        if (!m_Text) return std::nullopt;
        return m_Text->text();
    }
    std::vector<uint8_t> data() const override { return m_Text ? m_Text->data() : std::vector<uint8_t>{}; }
    engine::AssetBundle* assetBundle() const override { return m_Bundle ? m_Bundle->assetBundle() : nullptr; }
    bool isAssetBundleQuick() const override { return true; }
    engine::Wait WaitFinish() override {
        engine::Wait w;
        w.kind = engine::Wait::Kind::Async;
        // The request is sent here, not when the wrapper is made, so downloads begin when
        // WaitFinish is called. The routines below call it once per request.
        if (m_Text) w.operation = m_Text->Send();
        else if (m_Bundle) w.operation = m_Bundle->Send();
        else w.kind = engine::Wait::Kind::None;
        return w;
    }
    void Cancel() override {
        if (m_Text) m_Text->Abort();
        if (m_Bundle) m_Bundle->Abort();
    }
    void Dispose() override {
        // Aborts before letting go, so a request still running is stopped as well. A second
        // Dispose finds both pointers empty and does nothing.
        Cancel();
        m_Text.reset();
        m_Bundle.reset();
    }

private:
    std::shared_ptr<engine::HttpRequest> m_Text;           // a text request
    std::shared_ptr<engine::CachedBundleRequest> m_Bundle;  // or a bundle request
};

// The legacy kind, chosen for "jar:file:" URLs: with no application package
// here, every such request is done at once with an error.
class WWWRequestWrapper final : public AssetBundleManager::IWebRequestWrapper {
public:
    int64_t downloadedBytes() const override { return 0; }
    float progress() const override { return 1.0f; }
    bool isError() const override { return true; }
    std::string error() const override { return kLegacyError; }
    std::optional<std::string> text() const override { return std::nullopt; }
    std::vector<uint8_t> data() const override { return {}; }
    engine::AssetBundle* assetBundle() const override { return nullptr; }
    bool isAssetBundleQuick() const override { return false; }
    engine::Wait WaitFinish() override { return {}; }
    void Cancel() override {}
    void Dispose() override {}
};

// Unloads what an inner open opened, once it has finished: the open's
// result reaches the main-thread queue before anything posted after it.
void CloseWhenOpened(std::shared_ptr<engine::AssetBundleCreateRequest> open) {
    // Posts itself again until the open is done, so the bundle is closed from the main-thread
    // queue without blocking. An open that produced no bundle leaves nothing to close.
    if (!open->isDone()) {
        engine::MainThreadQueue::Post([open] { CloseWhenOpened(open); });
        return;
    }
    if (engine::AssetBundle* bundle = open->assetBundle()) bundle->Unload(true);
}

}  // namespace

// --- names and URLs -------------------------------------------------------------

std::string AssetBundleManager::FormatWWWUrl(const std::string& prefix, const std::string& fileName) {
    // When Resolve gives no result the two strings are simply joined. The prefix must then end
    // with "/", or the file name runs into its last segment.
    return engine::Url::Resolve(prefix, fileName).value_or(prefix + fileName);
}

std::string AssetBundleManager::FormatWWWUrlQuery(const std::string& url, const std::string& key,
                                                  const std::string& value) {
    // find returns npos when there is no fragment, and min turns that into the full length. The
    // query therefore lands before any "#": "t#x" with v=3 becomes "t?v=3#x", and "t?a=1" becomes
    // "t?a=1&v=3". Only the value is escaped; the key goes in as given.
    const size_t cut = std::min(url.find('#'), url.size());
    const std::string glue = url.find('?') == std::string::npos ? "?" : "&";
    return url.substr(0, cut) + glue + key + "=" + engine::Url::EscapeDataString(value) + url.substr(cut);
}

// rfind with position 0 can match only at the start of the string, so this is a prefix test that
// does not scan the whole URL.
bool AssetBundleManager::CanUseKilnWebRequest(const std::string& url) { return url.rfind("jar:file:", 0) != 0; }

std::string AssetBundleManager::GetAssetBundleFileName(const std::string& bundleName) {
    std::string name = bundleName;
    // Slashes would read as folders in the URL, so the delivered files are flat: "ui/icons" is
    // fetched as "ui-icons.bytes".
    std::replace(name.begin(), name.end(), '/', '-');
    return name + ".bytes";
}

std::string AssetBundleManager::GetPerBundleManifestFileName(const std::string& bundleName) {
    std::string name = bundleName;
    // Uses the same slash mapping as the bundle file name, so "ui/icons" has its manifest at
    // "ui-icons.manifest". Keep the two in step.
    std::replace(name.begin(), name.end(), '/', '-');
    return name + ".manifest";
}

// The Zestrun:: qualifier selects the free function; an unqualified call would find this member
// and recurse.
std::string AssetBundleManager::GetFileInfoFileName() { return Zestrun::GetFileInfoFileName(); }

std::shared_ptr<AssetBundleManager::IWebRequestWrapper> AssetBundleManager::MakeTextRequest(const std::string& url) {
    if (!CanUseKilnWebRequest(url)) return std::make_shared<WWWRequestWrapper>();
    return std::make_shared<KilnWebRequestWrapper>(engine::HttpRequest::Get(url));
}

std::shared_ptr<AssetBundleManager::IWebRequestWrapper> AssetBundleManager::MakeBundleRequest(
    const std::string& url, const std::string& bundleName, const engine::Hash128& hash, uint32_t crc) {
    if (!CanUseKilnWebRequest(url)) return std::make_shared<WWWRequestWrapper>();
    // The hash and CRC travel with the request, so the caller must already have settled which ones
    // it expects.
    return std::make_shared<KilnWebRequestWrapper>(engine::CachedBundleRequest::Get(url, bundleName, hash, crc));
}

// --- the retry protocol ------------------------------------------------------------

std::shared_ptr<AssetBundleManager::WaitReplyYieldInstruction> AssetBundleManager::AskRetry() {
    // Loads that fail while a question is pending share it, so one reply resumes them all. The
    // responders are still invoked for each asker.
    if (!retryResponse) retryResponse = std::make_shared<WaitReplyYieldInstruction>();
    // A responder may call ResumeRetryMethod inside Invoke, which clears the member. The local
    // copy keeps the question alive, and the caller then receives one that is already answered.
    auto question = retryResponse;
    RetryResponsersProperty.Invoke();
    return question;
}

void AssetBundleManager::ResumeRetryMethod() {
    if (!retryResponse) return;
    // The answer is set before the member is dropped. Waiters hold their own pointer and see it,
    // while the next failure starts with a fresh question.
    retryResponse->replied = true;
    retryResponse->replyAnswer = true;
    retryResponse.reset();
}

// --- file-info tables -----------------------------------------------------------------

engine::Routine AssetBundleManager::LoadFileInfoTableCoroutine(std::shared_ptr<FileInfoTableLoadRec> rec) {
    rec->StartLoadingState();
    auto cancelled = std::make_shared<bool>(false);
    // The flag is shared between the handler and this routine, so a step that still resumes after
    // a cancel can see it and leave without touching the record.
    rec->loadCancelEvent() += Handler([cancelled] { *cancelled = true; });
    // The clamp comes before the cast, because an index of -1 would otherwise become a huge
    // size_t. An index past the list gives an empty prefix.
    const size_t index = static_cast<size_t>(std::max(0, rec->lockUrlPrefixIndex));
    const std::string prefix = index < wwwUrlPrefixes.size() ? wwwUrlPrefixes[index] : std::string();
    std::string url = FormatWWWUrl(prefix, GetFileInfoFileName());
    const std::string scheme = engine::Url::Scheme(prefix);
    // The URL is built once, ahead of the loop, so every retry asks for the same address even if
    // the version setting changes meanwhile.
    if (fileInfoVersion != 0 && (scheme == "http" || scheme == "https"))
        url = FormatWWWUrlQuery(url, "v", std::to_string(fileInfoVersion));
    for (;;) {
        auto request = MakeTextRequest(url);
        // Both handlers are kept in variables so that exactly these can be removed again. Cancel
        // is added last and therefore runs first, while the request is still held.
        const Handler dispose([request] { request->Dispose(); });
        const Handler cancel([request] { request->Cancel(); });
        rec->loadCancelEvent() += dispose;
        rec->loadCancelEvent() += cancel;
        {
            const engine::Wait wait = request->WaitFinish();
            if (MustWait(wait)) co_yield wait;
        }
        // Must come before the request is read: a cancel has already run the dispose handler and
        // emptied the wrapper.
        if (*cancelled) co_return;
        rec->loadCancelEvent() -= cancel;
        std::string error;
        std::shared_ptr<FileInfoTable> table;
        // Only network errors stop here. A reply with an HTTP error status goes on to the table
        // reader, and its flags decide.
        if (request->isError()) {
            error = request->error();
        } else if (auto text = request->text(); !text) {
            error = "not a text reply";
        } else {
            auto read = ReadFileInfoTable(*text, BundleKeys::Current().infoKeyPhrase);
            if (read.flags != FileInfoError::SUCCESS)
                error = "asset bundle file info invalid (" + FileInfoErrorText(read.flags) + ")";
            else
                table = std::move(read.table);
        }
        // Removed on every attempt; otherwise each retry would leave one more handler in the list,
        // keeping an old request alive.
        rec->loadCancelEvent() -= dispose;
        request->Dispose();
        if (table) {
            rec->EndLoadingStateSuccess(std::move(table));
            co_return;
        }
        // Without responders the failure is final. With one, the record stays LOADING during the
        // question, so joined callers keep waiting instead of seeing a failure.
        if (RetryResponsersProperty.Empty()) {
            rec->EndLoadingStateFail(error);
            co_return;
        }
        co_yield AskRetry();
        co_yield engine::WaitNextFrame{};
        // Both the question and the extra frame give others time to free the record, so its state
        // is checked again before a new request is made.
        if (*cancelled || rec->loadState != LoadState::LOADING) co_return;
    }
}

engine::Routine AssetBundleManager::LoadAllFileInfoTableCoroutine(std::shared_ptr<LoadRecBase> rec) {
    rec->StartLoadingState();
    auto cancelled = std::make_shared<bool>(false);
    rec->loadCancelEvent() += Handler([cancelled] { *cancelled = true; });
    // Matches the reference on the master table that the load below takes.
    rec->unloadEvent() += Handler([this] { FreeFileInfoTableMethod(); });
    {
        const engine::Wait wait = LoadFileInfoTableMethod();
        if (MustWait(wait)) co_yield wait;
    }
    if (*cancelled) co_return;
    // The master table is the only one this load insists on.
    if (GetFileInfoTableStatusMethod() != LoadState::SUCCESS) {
        rec->EndLoadingStateFail("asset bundle file info table download failed");
        co_return;
    }
    auto collected = std::make_shared<std::vector<int32_t>>();
    // Frees just the prefixes whose load was begun. With three prefixes and the loop stopped at
    // index 1, the list holds 0 and 1, and 2 is left alone. Clearing it makes a second run free
    // nothing.
    rec->unloadEvent() += Handler([this, collected] {
        for (int32_t i : *collected) FreeFileInfoTableMethod(i);
        collected->clear();
    });
    for (int32_t i = 0; i < static_cast<int32_t>(wwwUrlPrefixes.size()); ++i) {
        // Recorded before the load starts, because the load raises the count at once, even if it
        // then has to wait or fails.
        collected->push_back(i);
        // The outcome is not examined: a secondary prefix whose table fails does not fail this
        // record. Readers must check that prefix's own record.
        const engine::Wait wait = LoadFileInfoTableMethod(i);
        if (MustWait(wait)) co_yield wait;
        if (*cancelled) co_return;
    }
    rec->EndLoadingStateSuccess();
}

// --- bundles ------------------------------------------------------------------------------

engine::Routine AssetBundleManager::LoadAssetBundleCoroutine(std::shared_ptr<LoadRec> rec, UniqueSet uniqueSet) {
    rec->StartLoadingState();
    auto cancelled = std::make_shared<bool>(false);
    rec->loadCancelEvent() += Handler([cancelled] { *cancelled = true; });

    // 2. The master table.
    engine::Hash128 bundleHash;
    std::vector<AssetBundleFileInfo::Ptr> dependencies;
    {
        // While the routine waits for the master table, only this handler can give the reference
        // back. It is removed once the routine has freed the reference itself.
        const Handler freeMaster([this] { FreeFileInfoTableMethod(); });
        rec->loadCancelEvent() += freeMaster;
        {
            const engine::Wait wait = LoadFileInfoTableMethod();
            if (MustWait(wait)) co_yield wait;
        }
        if (*cancelled) co_return;
        auto table = fileInfoTable();
        if (GetFileInfoTableStatusMethod() != LoadState::SUCCESS || !table) {
            // Ending the record empties its cancel list, freeMaster included, so the explicit free
            // that follows is the only one. The two failures below rely on the same order.
            rec->EndLoadingStateFail("file info table download failed");
            FreeFileInfoTableMethod();
            co_return;
        }
        auto row = table->Find(rec->assetBundleName);
        if (!row) {
            rec->EndLoadingStateFail("not found in file info table");
            FreeFileInfoTableMethod();
            co_return;
        }
        // A bundle that can reach itself would wait for itself for ever.
        if (table->LiesOnDependencyCycle(rec->assetBundleName)) {
            rec->EndLoadingStateFail("dependency cycle");
            FreeFileInfoTableMethod();
            co_return;
        }
        // Hash and dependencies are copied out here so that the master table need not stay
        // referenced during the downloads, which may take long.
        bundleHash = row->assetBundleHash;
        dependencies = row->dependencies();
        FreeFileInfoTableMethod();
        rec->loadCancelEvent() -= freeMaster;
    }

    // 3. Dependencies, each referenced until this record is unloaded.
    if (!dependencies.empty()) {
        auto held = std::make_shared<std::vector<std::shared_ptr<LoadRec>>>();
        held->reserve(dependencies.size());
        rec->unloadEvent() += Handler([held] {
            // The list is emptied before any dependency is freed, so a nested or repeated run
            // finds nothing and no reference is given back twice.
            auto taken = std::move(*held);
            held->clear();
            for (auto& d : taken) d->FreeReferenceCount();
        });
        for (const auto& dependency : dependencies) {
            const std::string& name = dependency->assetBundleName;
            // The set spans the whole load tree and must not be null here. If A needs B and C, and
            // both need D, then B's load claims D and holds it; C's load skips D, neither waiting
            // for it nor referencing it.
            if (!uniqueSet->insert(name).second) continue;
            auto depRec = GetLoadState(name);
            // Held before the start, since the start raises the count even for a record that has
            // already failed. The unload handler then balances it in every case.
            held->push_back(depRec);
            {
                const engine::Wait wait = LoadAssetBundleMethod(depRec, {}, uniqueSet);
                if (MustWait(wait)) co_yield wait;
            }
            if (*cancelled) co_return;
            // One failed dependency fails this bundle with the dependency's own error text, before
            // any download is tried. The dependencies already held stay referenced until the
            // unload handlers run.
            if (depRec->loadState != LoadState::SUCCESS) {
                rec->EndLoadingStateFail(depRec->error.value_or(""));
                co_return;
            }
        }
    }

    // 4. Attempts, prefix by prefix; 5. the retry protocol.
    auto lastError = std::make_shared<std::string>("asset bundle search path empty");
    // Each turn is one full round over the prefixes. A retry begins again at index 0, not at the
    // prefix that failed last.
    for (;;) {
        for (size_t index = 0; index < wwwUrlPrefixes.size(); ++index) {
            rec->wwwUrl = FormatWWWUrl(wwwUrlPrefixes[index], GetAssetBundleFileName(rec->assetBundleName));
            AssetBundleFileInfo::Ptr prefixRow;
            {
                const int32_t i = static_cast<int32_t>(index);
                // Covers the wait for this prefix's table, as freeMaster did for the master. It
                // captures the index by value because the loop moves on.
                const Handler freePrefix([this, i] { FreeFileInfoTableMethod(i); });
                rec->loadCancelEvent() += freePrefix;
                auto prefixRec = GetUrlPrefixLoadState(i);
                {
                    const engine::Wait wait = LoadFileInfoTableMethod(prefixRec);
                    if (MustWait(wait)) co_yield wait;
                }
                if (*cancelled) co_return;
                // A table that failed to load leaves prefixRow empty. The prefix is then skipped
                // below like one with a different hash.
                if (prefixRec->loadState == LoadState::SUCCESS && prefixRec->fileInfoTable)
                    prefixRow = prefixRec->fileInfoTable->Find(rec->assetBundleName);
                FreeFileInfoTableMethod(prefixRec);
                rec->loadCancelEvent() -= freePrefix;
            }
            // A prefix is used only if it lists the very build the master lists. If the master has
            // hash A, prefix 0 lists B and prefix 1 lists A, prefix 0 is passed over without a
            // bundle request and prefix 1 is tried.
            if (!prefixRow || !prefixRow->assetBundleHash.isValid() ||
                prefixRow->assetBundleHash.ToString() != bundleHash.ToString()) {
                *lastError = "hash is bad";
                continue;
            }
            // The hash comes from the master table, while the CRC and the length come from this
            // prefix's row.
            auto request = MakeBundleRequest(*rec->wwwUrl, rec->assetBundleName, bundleHash, prefixRow->crc32);
            const int64_t fileLength = prefixRow->fileLength;
            // The count is an estimate from the progress: 0.25 of a 4000-byte file reads as 1000.
            // The function also keeps the request alive until FreezeBytes drops it.
            rec->bytesDownloadedFunc = [request, fileLength] {
                return static_cast<int64_t>(static_cast<double>(request->progress()) * static_cast<double>(fileLength));
            };
            const Handler dispose([request] { request->Dispose(); });
            const Handler cancel([request] { request->Cancel(); });
            rec->loadCancelEvent() += dispose;
            rec->loadCancelEvent() += cancel;
            {
                const engine::Wait wait = request->WaitFinish();
                if (MustWait(wait)) co_yield wait;
            }
            if (*cancelled) co_return;
            rec->loadCancelEvent() -= cancel;
            // From here an empty text means that nothing has gone wrong. The checks after the open
            // and at the end of the routine depend on it.
            lastError->clear();
            if (request->isError()) {
                *lastError = request->error();
                // The count must be frozen before Dispose, because a disposed request reports a
                // progress of 0.
                rec->FreezeBytes();
                rec->loadCancelEvent() -= dispose;
                request->Dispose();
                continue;
            }
            auto bundle = std::make_shared<engine::Ref<engine::Object>>();
            const auto& enclosed = GameConfig::encryptedAssetBundleNames;
            // Names in this list are delivered as an envelope and need a second open; for all
            // others the downloaded bundle is the result.
            if (std::find(enclosed.begin(), enclosed.end(), rec->assetBundleName) == enclosed.end()) {
                *bundle = request->assetBundle();
                rec->FreezeBytes();
                rec->loadCancelEvent() -= dispose;
                request->Dispose();
            } else {
                // The nested routine takes over the request and disposes it before its first wait,
                // so this handler is no longer needed.
                rec->loadCancelEvent() -= dispose;
                co_yield OpenEnclosedAssetBundle(rec, request, prefixRow->encloseVersion, bundle, lastError, cancelled);
                if (*cancelled) co_return;
            }
            // An empty reference means that no bundle was opened. The general text is used only if
            // the nested routine left no more precise one.
            if (auto* opened = static_cast<engine::AssetBundle*>(bundle->Get())) {
                rec->EndLoadingStateSuccess(opened, bundleHash);
            } else if (lastError->empty()) {
                *lastError = "not an asset bundle or already loaded";
            }
            // The first prefix whose download completes ends the round, even if its bundle could
            // not be opened. Only a bad hash or a request error moves on to the next prefix.
            break;
        }
        // A success has already changed the state, so the loop ends here. A failure stays LOADING
        // and leads to a new round only if somebody can answer the question.
        if (rec->loadState != LoadState::LOADING || RetryResponsersProperty.Empty()) break;
        co_yield AskRetry();
        co_yield engine::WaitNextFrame{};
        if (*cancelled) co_return;
        if (rec->loadState != LoadState::LOADING) break;
    }
    // Reached after a success too, where the text is empty and the state is no longer LOADING, so
    // the record cannot be ended twice.
    if (!lastError->empty() && rec->loadState == LoadState::LOADING) rec->EndLoadingStateFail(*lastError);
}

engine::Routine AssetBundleManager::OpenEnclosedAssetBundle(std::shared_ptr<LoadRec> rec,
                                                            std::shared_ptr<IWebRequestWrapper> request,
                                                            int32_t encloseVersion,
                                                            std::shared_ptr<engine::Ref<engine::Object>> out,
                                                            std::shared_ptr<std::string> lastError,
                                                            std::shared_ptr<bool> cancelled) {
    // The result goes back through out, or else the reason through lastError; the routine itself
    // ends normally either way. The bundle is fetched first because Dispose drops the request that
    // supplies it.
    engine::Ref<engine::Object> envelope(request->assetBundle());
    rec->FreezeBytes();
    request->Dispose();
    // Can run twice, once before the inner open and once at the end. It asks the reference each
    // time, so an envelope that is already gone is skipped.
    auto unloadEnvelope = [envelope] {
        if (auto* e = static_cast<engine::AssetBundle*>(envelope.Get())) e->Unload(true);
    };
    if (!envelope.Get()) {
        *lastError = "not an asset bundle or already loaded";
        co_return;
    }
    const Handler onCancel(unloadEnvelope);
    rec->loadCancelEvent() += onCancel;
    auto* bundle = static_cast<engine::AssetBundle*>(envelope.Get());
    auto* text = bundle->LoadAsset<engine::TextAsset>(EnclosedAssetName(rec->assetBundleName));
    if (text == nullptr) {
        *lastError = "cannot find enclosed asset bundle";
    } else {
        // This view points into the text asset's memory, so decryption has to finish while the
        // envelope is still loaded.
        const std::string_view payload = text->text();
        // The version comes from the prefix's row, and the bundle name is an input as well, so the
        // bytes are handled as belonging to this bundle. No result leads to the failure text.
        auto inner = DecryptAssetBundle({reinterpret_cast<const uint8_t*>(payload.data()), payload.size()},
                                        encloseVersion, rec->assetBundleName, BundleKeys::Current());
        if (!inner) {
            *lastError = "decrypt enclosed asset bundle fail";
        } else {
            // Payload must not be used after this point. The inner bytes are a separate buffer,
            // which is moved into the open.
            unloadEnvelope();
            auto open = engine::AssetBundle::LoadFromMemoryAsync(std::move(*inner));
            if (!open->isDone()) {
                // A cancel stops this routine while the open goes on; what it
                // opens then belongs to nobody and is closed once it is open.
                const Handler closeLate([open] { CloseWhenOpened(open); });
                rec->loadCancelEvent() += closeLate;
                co_yield open;
                rec->loadCancelEvent() -= closeLate;
            }
            // If the routine does resume after a cancel, the opened bundle is closed rather than
            // handed to a record that no longer wants it.
            if (*cancelled) {
                CloseWhenOpened(open);
                co_return;
            }
            *out = open->assetBundle();
            if (!out->Get()) *lastError = "enclosed asset not an asset bundle or already loaded";
        }
    }
    // Serves the branches that never reached the early unload: no enclosed asset, or a failed
    // decryption.
    unloadEnvelope();
    rec->loadCancelEvent() -= onCancel;
}

// --- the asset path table ------------------------------------------------------------------

engine::Routine AssetBundleManager::LoadAssetPathTableCoroutine(std::shared_ptr<LoadRecBase> rec) {
    rec->StartLoadingState();
    auto cancelled = std::make_shared<bool>(false);
    rec->loadCancelEvent() += Handler([cancelled] { *cancelled = true; });
    // Gives back the reference on every prefix's table, which a successful load keeps until the
    // record is unloaded.
    rec->unloadEvent() += Handler([this] { FreeAllFileInfoTableMethod(); });
    {
        const engine::Wait wait = LoadAllFileInfoTableMethod();
        if (MustWait(wait)) co_yield wait;
    }
    if (*cancelled) co_return;
    auto master = fileInfoTable();
    if (!allFileInfoTableLoadRec || allFileInfoTableLoadRec->loadState != LoadState::SUCCESS || !master) {
        rec->EndLoadingStateFail("file info table download failed");
        co_return;
    }
    // Manifests are fetched from the master prefix alone; the other prefixes are not tried and
    // there is no retry round.
    const std::string prefix = masterUrlPrefixIndex >= 0 && static_cast<size_t>(masterUrlPrefixIndex) < wwwUrlPrefixes.size()
                                   ? wwwUrlPrefixes[static_cast<size_t>(masterUrlPrefixIndex)]
                                   : std::string();
    std::vector<std::string> names;
    std::vector<std::shared_ptr<IWebRequestWrapper>> requests;
    std::vector<engine::Wait> waits;
    // Every request is sent in this loop before any is waited for, so the manifests download side
    // by side. The three lists share one index per bundle and must grow together.
    for (const auto& row : master->rows) {
        names.push_back(row->assetBundleName);
        requests.push_back(MakeTextRequest(FormatWWWUrl(prefix, GetPerBundleManifestFileName(row->assetBundleName))));
        waits.push_back(requests.back()->WaitFinish());
    }
    // Both tables exist from here on but are filled bit by bit across waits. Only the record's
    // SUCCESS says that they are complete.
    assetPathTable.emplace();
    assetPathTable->reserve(names.size() * 4);
    assetPathsInAssetBundle.emplace();
    assetPathsInAssetBundle->reserve(names.size());
    auto all = std::make_shared<std::vector<std::shared_ptr<IWebRequestWrapper>>>(requests);
    // Drops the half-filled tables on a cancel. It is added before the single cancel handlers, so
    // those run first and the requests are disposed last.
    rec->loadCancelEvent() += Handler([this, all] {
        assetPathTable.reset();
        assetPathsInAssetBundle.reset();
        for (auto& r : *all) r->Dispose();
    });
    std::vector<Handler> cancels;
    for (auto& r : requests) {
        cancels.emplace_back([r] { r->Cancel(); });
        rec->loadCancelEvent() += cancels.back();
    }
    for (size_t i = 0; i < names.size(); ++i) {
        // Results are taken in table order whatever order they arrive in. A reply that is already
        // there costs no suspension.
        if (MustWait(waits[i])) co_yield waits[i];
        if (*cancelled) co_return;
        rec->loadCancelEvent() -= cancels[i];
        // A manifest that failed to download is skipped and the load still succeeds. That bundle
        // then has no entry in either table.
        if (requests[i]->isError()) continue;
        // Creates the entry even when the manifest turns out to name no paths, so a bundle that
        // was read differs from one that was skipped.
        auto& list = (*assetPathsInAssetBundle)[names[i]];
        list.clear();
        const std::string& bundle = names[i];
        const std::optional<std::string> text = requests[i]->text();
        parsePerBundleManifest(text.value_or(""), [&](const std::string& path) {
            // emplace keeps the first owner. If bundles x and y both list one path and x comes
            // first in the master table, the path maps to x, yet it appears in the path lists of
            // both.
            assetPathTable->emplace(path, bundle);
            (*assetPathsInAssetBundle)[bundle].push_back(path);
        });
    }
    for (auto& r : requests) r->Dispose();
    // Ending the record also empties its cancel list, so the handler that would reset the finished
    // tables can no longer run.
    rec->EndLoadingStateSuccess();
}

}  // namespace Zestrun
