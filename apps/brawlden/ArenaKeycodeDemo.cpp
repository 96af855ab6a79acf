/*
 * Plays the keycode page through a scan, a confirmation and a refused code in one routine, logging
 * what was sent and shown. OnStarted starts Run only when a backend peer is set. Run checks the
 * scene's panels, loads the camera picture, waits for the tables and fills in a player session
 * before it presses anything, because the later steps build on all of these. Between steps it
 * yields frames until a panel reaches the expected state. The helpers read the page's last queued
 * request and map a shown text back to its index. A missing piece logs an error and ends the
 * routine.
 */
#include "ArenaKeycodeDemo.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "ArenaCommandDemo.h"
#include "arena/data/StaticResManager.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/CommandQuery.h"
#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/NetRequestManager.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "engine/render/CameraDeviceDriver.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "ui/popups/arena/ZestrunPopupQrCodePanel.h"

BD_REGISTER_TYPE(ArenaKeycodeDemo)

void ArenaKeycodeDemo::Reflect(engine::TypeBuilder<ArenaKeycodeDemo>& type) {
    type.Base<engine::Component>()
        .Field("m_Hub", &ArenaKeycodeDemo::m_Hub)
        .Field("m_Page", &ArenaKeycodeDemo::m_Page)
        .Field("m_FramePath", &ArenaKeycodeDemo::m_FramePath);
}

namespace {

using Request = Zestrun::NetRequestManager::RequestPtr;

constexpr const char* kBackCamera = "Back";

void Say(const std::string& line) { engine::Log::Info("arena keycode: " + line); }

// The request the page queued last; none when the queue is empty.
Request LastRequest() {
    const auto& queue = Zestrun::NetRequestManager::I()->requests();
    return queue.empty() ? nullptr : queue.back();
}

// The characters of the code a keycode command's query carries.
size_t CodeLength(const Request& request) {
    // For a URL ending in "?d=<json>" the text after the mark, "d=<json>", is split into fields. A
    // URL without a query counts as length 0.
    const size_t mark = request->url.find('?');
    if (mark == std::string::npos) return 0;
    for (const auto& [key, value] : Zestrun::CommandQuery::FormFields(std::string_view(request->url).substr(mark + 1))) {
        // Other fields are passed over, and so is a "d" that does not parse or has no string under
        // "Keycode"; the loop then goes on to the next field.
        if (key != "d") continue;
        const JSONObjectPtr data = JSONObjectParser::parseJSONObject(value);
        const JSONObjectPtr code = data ? data->GetField("Keycode") : nullptr;
        if (code && code->type == JSONObject::Type::STRING) return code->str().value_or(std::string()).size();
    }
    return 0;
}

// The index of the arena Popup text that is `shown`; -1 for none of 0-99.
int PopupIndexOf(const std::string& shown) {
    // The lowest matching index wins when texts repeat. A missing entry counts as empty text, so
    // an empty `shown` matches the first index without text.
    for (int i = 0; i < 100; ++i)
        if (Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::Popup, i).value_or(std::string()) == shown) return i;
    return -1;
}

// A file that cannot be opened gives an empty vector, which is left to LoadImage to judge.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void ArenaKeycodeDemo::OnStarted() {
    if (ArenaCommandDemo::Peer == nullptr) {
        Say("no stand-in backend (run with --backend-peer)");
        return;
    }
    StartRoutine(Run());
}

engine::Routine ArenaKeycodeDemo::Run() {
    Zestrun::PopupPanel* hub = m_Hub.Get();
    Zestrun::UIQRCodePanel* page = m_Page.Get();
    // Either cast gives null if the hub is unset or hands out another panel type; the check below
    // catches both cases.
    auto* confirm = hub ? dynamic_cast<Zestrun::ConfirmPanel*>(hub->GetConfirmPanel()) : nullptr;
    auto* scanner = hub ? dynamic_cast<Zestrun::PopupQrCodePanel*>(hub->GetQrCodePanel()) : nullptr;
    if (!page || !confirm || !scanner || !page->m_KeyCodeInput.Get()) {
        engine::Log::Error("arena keycode: the scene lacks the page, its input, the confirmation or the scanner");
        co_return;
    }
    // A local of the routine, so the decoded pixels last across its yields until it ends.
    engine::Texture2D picture;
    if (!picture.LoadImage(ReadBytes(engine::Folders::ContentRoot() / m_FramePath))) {
        engine::Log::Error("arena keycode: the camera picture " + m_FramePath + " could not be read");
        co_return;
    }
    Zestrun::StaticResManager* tables = Zestrun::StaticResManager::I();
    while (tables && !tables->loadFinished()) co_yield nullptr;

    // The arena session of a logged-in player.
    *Zestrun::RuntimeDataManager::Token = "tkn-keycode-4410";
    Zestrun::InventoryNet::I();
    co_yield nullptr;  // the record fills itself from the stored preferences before its first frame
    // Set after the yielded frame, since the fill from the stored preferences would otherwise
    // replace it.
    Zestrun::InventoryNet::I()->playerInfo->Id = 4410;

    // 1. The scan: the back camera shows the code once it plays.
    engine::CameraDeviceDriver::SetDevices({{"Front", true}, {kBackCamera, false}});
    engine::CameraDeviceDriver::SetPermissionAnswer(engine::PermissionAnswer::Grant);
    // The devices and the permission answer are in place before this press, which is what opens
    // the camera.
    page->OnQRBtnPress();
    while (!scanner->IsScanning()) co_yield nullptr;
    engine::CameraDeviceDriver::SetFrame(kBackCamera, picture.width(), picture.height(), picture.GetPixels());
    // A steady clock keeps the ten-second limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (scanner->IsScanning()) {
        if (std::chrono::steady_clock::now() > deadline) {
            engine::Log::Error("arena keycode: the scanner read no code from the camera picture");
            co_return;
        }
        // The worker decodes in real time; frames take none.
        std::this_thread::sleep_for(std::chrono::milliseconds(Zestrun::PopupQrCodePanel::kWorkerSleepMs));
        co_yield nullptr;
    }
    // Kept until step 3, where it tells a newly queued request from this one.
    const Request sent = LastRequest();
    if (!sent) {
        engine::Log::Error("arena keycode: the page sent nothing for the scanned code");
        co_return;
    }
    Say("sent " + std::to_string(CodeLength(sent)) + " characters");

    // 2. The confirmation lists the unlocked characters, one line each.
    while (!confirm->IsDisplay()) co_yield nullptr;
    const std::string head = Zestrun::TextResLang::get(Zestrun::TextResGroupEnum::Popup, 11).value_or(std::string()) + "\n";
    const std::string shown = confirm->m_DescText->text();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (shown.rfind(head, 0) != 0) {
        engine::Log::Error("arena keycode: the confirmation does not list unlocked characters");
        co_return;
    }
    // Counts the line ends after the heading: "A\nB\n" there gives 2.
    Say("unlocked " + std::to_string(std::count(shown.begin() + static_cast<std::ptrdiff_t>(head.size()), shown.end(), '\n')) +
        " characters");
    while (!confirm->m_GreenBtn->IsInteractable()) co_yield nullptr;
    // The press waits for the button to become interactable, and the next step waits for the panel
    // to close, so that its reopening can be told apart.
    confirm->m_GreenBtn->Press();
    while (confirm->IsDisplay()) co_yield nullptr;

    // 3. A code the server refuses.
    page->m_KeyCodeInput->SetText("BADCODE");
    page->OnConfirmKeyCode();
    const Request refused = LastRequest();
    // If the page queued nothing, the queue's last entry is still the scan's request, hence the
    // comparison with `sent`.
    if (!refused || refused == sent) {
        engine::Log::Error("arena keycode: the page sent nothing for the typed code");
        co_return;
    }
    while (!confirm->IsDisplay()) co_yield nullptr;
    Say("fail " + std::to_string(Zestrun::HttpCommandExecuter::ErrorCodeOf(refused->resultObj)) + ", Popup " +
        std::to_string(PopupIndexOf(confirm->m_DescText->text())));
}
