// brawlden — the headless game. Boots the engine, loads a scene from the
// content folder by name, runs it for a number of frames or seconds of
// simulated time and prints what ran.
//
//   brawlden --content DIR --scene NAME (--frames N | --seconds S) [--data-dir DIR] [--streaming-root DIR]
//            [--screen WIDTHxHEIGHT[@DPI]] [--arena-peer [--arena-loss P] [--arena-revives N] [--arena-deaths N]] [--autopilot-retry on|off] [--backend-peer] [--script FILE] [--offline] [--new-game-level N]
//            [--stage ID [--seed N] [--pilot attack|idle] [--ladder-result win|lose] [--revive N] [--no-hud]]
//            [--arena-room free|team]
//            [--lessons]
//
// --lessons (or a walk's header "lessons": true) runs the battle lessons:
// the start page gets the tutorial stage as the stage a new player is sent
// to, and the pilot answers each lesson step first. Without it the lessons
// are off (UITutorSystem::LessonsOff) and every earlier run keeps its lines.
// Each lesson prints, as it goes:
//   tutor: <lesson> start
//   tutor: step <text id> <path of the copy the step waits on, or ->
//   tutor: <lesson> end <names of the flags it set, or ->
//
// --stage plays campaign stage ID to its result (StageRunner): once the
// start scene's profile has loaded, the ready panel's checks and the
// stage's level, a pilot at the controls (attack, the default, or idle),
// then the result read back from the save file; the result ends the run,
// and --frames or --seconds, optional with it, only bound it. --seed seeds
// the game's random generator at the level load (1 by default).
// --ladder-result sets a ladder stage's preset result (win by default): the
// run prepares the ladder fight as the ladder screen would (LadderReport).
// --revive N lets the pilot take up to N revives through the revive panel
// (none by default); --no-hud takes the stage's battle HUD away at load,
// and the pilot then works the input hub directly.
//
// --script plays a walk (UIScript, ScriptStep) from the first frame after
// the load; the walk ends the run, and --frames or --seconds, optional with
// it, only bound it (a walk cut short by them has timed out). With --pilot,
// a BattleAutoPilot plays every stage scene the walk enters, from its load
// until it goes (InstallScriptPilot), and the walk goes on after the battle.
//
// --new-game-level N starts a new game at king level N (NewGameLevel); a
// loaded save is untouched.
// --offline runs as a device without a network connection
// (Application::internetReachability reads NotReachable).
// --arena-peer starts a stand-in for the arena's realtime server in the
// process, on 127.0.0.1 at a port the OS picks (it answers pings; for the
// ArenaReplay scene it plays a whole seeded match, arenapeer::MatchRoom,
// the bots included; for the ArenaMatch scene the same match with its bots
// handed to this client, whose controls play them, and so for a walk on the
// menus' scenes, which may start that match from the arena home panel) and points the arena's realtime address and port at it. The run keeps the
// simulated clock and steps lock-step: frames of 20 ms, after each of which
// the runner waits (at most 3 s of real time) until the wire is quiet and
// the peer has answered, so a run without loss repeats. --arena-loss P
// drops that share of the datagrams both ways (seeded); KCP resends them on
// its real-time clock, so a lossy run plays to its end but may differ.
// --arena-room team makes the ArenaMatch scene's room the peer's team
// battle (MatchRoom::Options::teamBattle); free, the default, is its
// free-for-all.
// --autopilot-retry off keeps the arena autopilot off the free revive,
// leaving the death panels to a script.
// --arena-revives N and --arena-deaths N (with --arena-peer) make the
// peer's match the one the client plays from any scene but ArenaReplay:
// the client's join grants N revives, and the room kills the client N
// times (after the first ranking, then 5 s after each revive) and, with
// deaths, does not finish: the room ends when the client leaves.
// --backend-peer starts the stand-in setting server in the process, on
// 127.0.0.1 at a port the OS picks, and points the backend's pages at it
// (GameConfig::UseBackendBase). The run keeps the simulated clock: frame
// starts wait for the HTTP transfers in flight (HttpRequest::
// SetFrameStartWaits), so the same inputs give the same lines; the
// stand-in's clock is set to the run's simulated wall clock before each
// frame, so its timed records (a dig-gold run's end) pass with game time.
// Its friend pages answer from a FriendWorld seeded from
// content/backend/friend/world.json and kept in <data-dir>/backend-peer/
// friends.json. A run of the start scene reports its server data
// (ServerDataReport), its friend lines (FriendReport), its ladder lines
// (LadderScreenReport) and its news lines (NewsReport).
//
// Exit codes: 0 after a run, 2 for bad arguments (and a stage outside the
// stage table or refused by its requirements), 3 when the scene (or the
// stage's level) cannot be loaded, 4 when the build configuration
// (config/build.json) or the project settings (config/project.json) cannot,
// 5 when a walk's step timed out or the run ended before the stage's result. A walk that cannot be read exits 2 naming its JSON pointer,
// before any frame; a grant step naming an id the tables lack exits 2 naming
// its JSON pointer when the step runs.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include "ArenaMenuReport.h"
#include "ArenaResultReport.h"
#include "FriendReport.h"
#include "LadderScreenReport.h"
#include "NewsReport.h"
#include "NewGameLevel.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/io/Folders.h"
#include "engine/io/ReadFile.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModule.h"
#include "engine/nav/NavigationModule.h"
#include "engine/core/errors/Exceptions.h"
#include "ArenaAutopilot.h"
#include "ArenaCommandDemo.h"
#include "MatchReport.h"
#include "ArenaHudReport.h"
#include "DeviceStandIns.h"
#include "ServerDataReport.h"
#include "DrawReport.h"
#include "EventReport.h"
#include "GiftReport.h"
#include "ShopReport.h"
#include "StageRunner.h"
#include "LessonLines.h"
#include "apps/brawlden/script/UIScript.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "engine/net/HttpRequest.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/net/UdpSocket.h"
#if BD_HAVE_ARENA_PEER
#include "tests/servers/arena/MatchRoom.h"
#include "tests/servers/arena/ScriptedRoom.h"
#include "tests/servers/arena/WireSettle.h"
#endif
#if BD_HAVE_BACKEND_PEER
#include "tests/servers/backend/BackendServer.h"
#include "engine/core/time/Clock.h"
#endif

#include <memory>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;  // one simulated frame
constexpr double kLockStepFrameSeconds = 0.02;  // with the arena peer: one physics step a frame
constexpr const char* kArenaReplayScene = "ArenaReplay";  // with the arena peer: a whole match
constexpr const char* kArenaMatchScene = "ArenaMatch";    // with the arena peer: a match this client plays

struct Options {
    std::string content;    // content folder
    std::string scene;      // scene name
    long frames = -1;       // frames to run, or -1
    double seconds = -1.0;  // simulated seconds to run, or -1
    std::string dataDir;    // persistent-data folder ("" = default)
    std::string streamingRoot;  // streaming-assets folder ("" = <content>/streaming)
    int screenWidth = engine::Screen::kDefaultWidth;    // the screen stood in for
    int screenHeight = engine::Screen::kDefaultHeight;
    float screenDpi = engine::Screen::kDefaultDpi;
    bool screenGiven = false;  // --screen was given (the run reports it)
    bool arenaTeamRoom = false;  // --arena-room team: the peer's team battle
    bool arenaPeer = false;    // run the in-process arena peer (lock-step frames)
    double arenaLoss = 0;      // share of datagrams the peer drops each way (seeded)
    int32_t arenaRevives = -1; // --arena-revives: the client's revives in its join (-1: the match's own)
    int32_t arenaDeaths = -1;  // --arena-deaths: the client's scripted deaths (-1: none, the room finishes)
    bool backendPeer = false;  // run the in-process stand-in setting server
    std::string script;        // the walk's file ("" = none)
    bool stage = false;        // --stage was given
    bool pilot = false;        // --pilot was given
    bool offline = false;      // --offline: the device reaches no network
    int32_t newGameLevel = 1;  // --new-game-level: the king level a new game starts at
    bool lessons = false;      // --lessons or the walk's header: the battle lessons run
    StageRunner::Options stageRun;  // the stage, seed and pilot
};

const char* const kUsage =
    "usage: brawlden --content DIR --scene NAME (--frames N | --seconds S) [--data-dir DIR] [--streaming-root DIR]\n"
    "                [--screen WIDTHxHEIGHT[@DPI]] [--arena-peer [--arena-loss P] [--arena-revives N] [--arena-deaths N]] [--autopilot-retry on|off] [--backend-peer] [--script FILE] [--offline] [--new-game-level N]\n"
    "                [--stage ID [--seed N] [--pilot attack|idle] [--ladder-result win|lose] [--revive N] [--no-hud]]\n"
    "                [--arena-room free|team]\n"
    "                [--lessons]\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "brawlden: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool ParseLong(const std::string& s, long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseInt(const std::string& s, int32_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out >= 0.0 && out < 1e7;
    } catch (const std::exception&) {
        return false;
    }
}

// The walk's "setting:" lines: each time a new settings component lives,
// its settings print every change event as "setting: <key> <value>"
// (a switch as 0 or 1, the zoom level in the shortest decimal form). The
// line goes first among the event's subscribers, so that a setting written
// by another's handler (the menu switching music on when the tune is
// chosen) prints after the change that caused it.
void WatchSettings(const UIScript::Printer& print) {
    static engine::Static<engine::Ref<GameConfigManager>> s_Watched;
    if (!GameConfigManager::IsValid()) return;
    GameConfigManager* config = GameConfigManager::I();
    if (s_Watched->Get() == config) return;
    s_Watched = engine::Ref<GameConfigManager>(config);
    auto watch = [&print](auto& setting) {
        auto* value = setting.get();
        value->editEvent.AddFirst(engine::Delegate<void()>([value, print] {
            char number[32];
            std::snprintf(number, sizeof number, "%g", static_cast<double>(value->Value()));
            print("setting: " + value->Key() + " " + number);
        }));
    };
    watch(config->EnableBGM);
    watch(config->EnableSFX);
    watch(config->EnableSkillSlowMotion);
    watch(config->CameraZoomLevel);
    watch(config->NormalOpenMemberCard3Panel);
    watch(config->FristOpenBindAccountPanel);
    watch(config->BGMType);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--content") {
            if (!value(o.content)) return Usage("--content needs a folder");
        } else if (arg == "--scene") {
            if (!value(o.scene)) return Usage("--scene needs a name");
        } else if (arg == "--frames") {
            if (!value(v) || !ParseLong(v, o.frames) || o.frames < 0) return Usage("--frames needs a count >= 0");
        } else if (arg == "--seconds") {
            if (!value(v) || !ParseSeconds(v, o.seconds)) return Usage("--seconds needs a number of seconds >= 0");
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return Usage("--data-dir needs a folder");
        } else if (arg == "--streaming-root") {
            if (!value(o.streamingRoot)) return Usage("--streaming-root needs a folder");
        } else if (arg == "--screen") {
            if (!value(v) || !engine::Screen::ParseResolution(v, o.screenWidth, o.screenHeight, o.screenDpi))
                return Usage("--screen needs WIDTHxHEIGHT or WIDTHxHEIGHT@DPI, sizes of at least 1, a density of 0 or more");
            o.screenGiven = true;
        } else if (arg == "--arena-peer") {
#if BD_HAVE_ARENA_PEER
            o.arenaPeer = true;
#else
            return Usage("--arena-peer needs a build with the test servers (BD_TESTS or BD_BENCH)");
#endif
        } else if (arg == "--autopilot-retry") {
            if (!value(v) || (v != "on" && v != "off")) return Usage("--autopilot-retry needs on or off");
            ArenaAutopilot::Retry = v == "on";
        } else if (arg == "--arena-room") {
            if (!value(v) || (v != "free" && v != "team")) return Usage("--arena-room needs free or team");
            o.arenaTeamRoom = v == "team";
        } else if (arg == "--arena-loss") {
            if (!value(v) || !ParseSeconds(v, o.arenaLoss) || !(o.arenaLoss < 1))
                return Usage("--arena-loss needs a share of at least 0 and below 1");
        } else if (arg == "--arena-revives" || arg == "--arena-deaths") {
            int32_t& n = arg == "--arena-revives" ? o.arenaRevives : o.arenaDeaths;
            if (!value(v) || !ParseInt(v, n) || n < 0) return Usage(arg + " needs a whole number of at least 0");
        } else if (arg == "--backend-peer") {
#if BD_HAVE_BACKEND_PEER
            o.backendPeer = true;
#else
            return Usage("--backend-peer needs a build with the test servers (BD_TESTS or BD_BENCH)");
#endif
        } else if (arg == "--script") {
            if (!value(o.script)) return Usage("--script needs a file");
        } else if (arg == "--stage") {
            if (!value(v) || !ParseInt(v, o.stageRun.stageId)) return Usage("--stage needs a stage id");
            o.stage = true;
        } else if (arg == "--seed") {
            if (!value(v) || !ParseInt(v, o.stageRun.seed)) return Usage("--seed needs a whole number");
        } else if (arg == "--pilot") {
            if (!value(v) || (v != "attack" && v != "idle")) return Usage("--pilot needs attack or idle");
            o.stageRun.pilot = v == "idle" ? StageRunner::Pilot::Idle : StageRunner::Pilot::Attack;
            o.pilot = true;
        } else if (arg == "--ladder-result") {
            if (!value(v) || (v != "win" && v != "lose")) return Usage("--ladder-result needs win or lose");
            o.stageRun.ladderWin = v == "win";
        } else if (arg == "--revive") {
            if (!value(v) || !ParseInt(v, o.stageRun.revives) || o.stageRun.revives < 0)
                return Usage("--revive needs a count of 0 or more");
        } else if (arg == "--no-hud") {
            o.stageRun.hud = false;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--new-game-level") {
            if (!value(v) || !ParseInt(v, o.newGameLevel) || o.newGameLevel < 1)
                return Usage("--new-game-level needs a level of 1 or more");
        } else if (arg == "--lessons") {
            o.lessons = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return Usage("unknown argument \"" + arg + "\"");
        }
    }
    if (o.content.empty()) return Usage("--content is required");
    if (o.scene.empty()) return Usage("--scene is required");
    if (o.arenaTeamRoom && !o.arenaPeer) return Usage("--arena-room needs --arena-peer");
    if (o.arenaLoss > 0 && !o.arenaPeer) return Usage("--arena-loss needs --arena-peer");
    if ((o.arenaRevives >= 0 || o.arenaDeaths >= 0) && !o.arenaPeer)
        return Usage("--arena-revives and --arena-deaths need --arena-peer");
    if (o.frames >= 0 && o.seconds >= 0) return Usage("give at most one of --frames and --seconds");
    if (o.script.empty() && !o.stage && o.frames < 0 && o.seconds < 0)
        return Usage("give one of --frames and --seconds");
    if (o.stage && !o.script.empty()) return Usage("give at most one of --script and --stage");
    std::error_code ec;
    if (!std::filesystem::is_directory(o.content, ec)) return Usage("no content folder at " + o.content);
    if (!o.dataDir.empty() && std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec))
        return Usage("the data folder " + o.dataDir + " is not a folder");

    // The walk is read whole before anything runs.
    ScriptParse walk;
    if (!o.script.empty()) {
        std::string text;
        if (engine::ReadFile(o.script, text) != engine::ReadStatus::Ok) return Usage("cannot read the script " + o.script);
        walk = ParseScript(text);
        if (!walk.error.empty()) {
            std::fprintf(stderr, "script: %s: %s\n", o.script.c_str(), walk.error.c_str());
            return 2;
        }
        if (walk.lessons) o.lessons = true;
    }
    o.stageRun.lessons = o.lessons;

    // Every log line goes to stdout, in order, as what ran; a walk sees each
    // printed line.
    int errors = 0;
    engine::Ref<UIScript> runner;
    auto printLine = [&runner](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (UIScript* r = runner.Get()) r->Line(line);
    };
    engine::Log::SetSink([&errors, &printLine](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) ++errors;
        printLine(std::string("[") + engine::Log::LevelName(e.level) + "] " + engine::Log::EscapeForLine(e.text));
    });

    int exitCode = 0;
    {
        engine::Application app(engine::Clock::Mode::Simulated);
        engine::Screen::SetResolution(o.screenWidth, o.screenHeight, o.screenDpi);
        if (o.offline) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        if (o.screenGiven)
            std::printf("screen %dx%d at %g dpi\n", engine::Screen::width(), engine::Screen::height(),
                        static_cast<double>(engine::Screen::dpi()));
        // The folders the engine reads and writes (the data folder is created on first write).
        engine::Folders::SetContentRoot(o.content);
        if (!o.dataDir.empty()) engine::Folders::SetPersistentDataPath(o.dataDir);
        if (!o.streamingRoot.empty()) engine::Folders::SetStreamingAssetsPath(o.streamingRoot);
        // The build's deployment values (hosts, salts, keys) before any game code runs.
        const std::string configPath = (std::filesystem::path(o.content) / "config" / "build.json").string();
        bool configured = true;
        try {
            GameConfig::Load(configPath);
        } catch (const Exception& e) {
            std::fprintf(stderr, "brawlden: cannot read the build configuration %s: %s\n", configPath.c_str(),
                         e.what());
            configured = false;
            exitCode = 4;
        }
        // The project's engine settings (layers, the ignore table, gravity, the
        // fixed step, navigation agents) before any scene is built.
        const std::string projectPath = (std::filesystem::path(o.content) / "config" / "project.json").string();
        if (configured && std::filesystem::exists(projectPath, ec)) {
            try {
                engine::ProjectSettings::Load(projectPath).Apply();
            } catch (const engine::ContentError& e) {
                std::fprintf(stderr, "brawlden: cannot read the project settings: %s\n", e.what());
                configured = false;
                exitCode = 4;
            }
        }
        // The device's SDKs and plug-ins.
        InstallDeviceStandIns();
        const std::function<void()> tutorLines = InstallLessons(o.lessons, printLine);
        if (o.pilot && !o.script.empty())
            InstallScriptPilot(o.stageRun.pilot == StageRunner::Pilot::Attack, o.lessons);
        // Navigation reads the agents of the settings just applied; the
        // animation module is the frame's animation phase.
        app.AddModule<engine::NavigationModule>();
        app.AddModule<engine::AnimationModule>();
        const double frameSeconds = o.arenaPeer ? kLockStepFrameSeconds : kFrameSeconds;
        // A walk with the arena peer on the menus' scenes may start a match
        // from the home panel: the peer plays the match scene's room and the
        // run carries that scene's watchers (report, HUD report, autopilot).
        const bool walkIntoMatch = o.arenaPeer && !o.script.empty() && o.scene != kArenaReplayScene &&
                                   o.scene != kArenaMatchScene;
#if BD_HAVE_ARENA_PEER
        // The arena peer answers pings only, or, for the replay scene, plays
        // a whole seeded match with the bots its own; it lives until the run ends.
        std::unique_ptr<arenapeer::ArenaPeer> peer;
        std::unique_ptr<arenapeer::ScriptedRoom> room;
        std::unique_ptr<arenapeer::MatchRoom> match;
        struct ForgetMatch {  // the report's view goes before the room does
            ~ForgetMatch() { MatchReport::Peer = {}; }
        } forgetMatch;
        if (configured && o.arenaPeer) {
            // The loss, both ways, from the peer's fixed seed: a lossy run repeats its drops.
            const arenapeer::Impairment lossy{o.arenaLoss};
            peer = std::make_unique<arenapeer::ArenaPeer>(lossy, lossy);
            if (!peer->Start()) {
                std::fprintf(stderr, "brawlden: the arena peer could not start\n");
                configured = false;
                exitCode = 4;
            } else {
                if (o.scene == kArenaReplayScene) {
                    arenapeer::MatchRoom::Options replay;
                    replay.peerPlaysBots = true;
                    match = std::make_unique<arenapeer::MatchRoom>(*peer, replay);
                } else if (o.scene == kArenaMatchScene || walkIntoMatch || o.arenaRevives >= 0 || o.arenaDeaths >= 0) {
                    // The room hands its bots over (45): this client drives them.
                    arenapeer::MatchRoom::Options played;
                    played.teamBattle = o.arenaTeamRoom;
                    if (o.arenaRevives >= 0) played.ownRevives = static_cast<uint32_t>(o.arenaRevives);
                    if (o.arenaDeaths >= 0) {
                        played.ownDeaths = static_cast<uint32_t>(o.arenaDeaths);
                        played.finishes = false;
                        MatchReport::Peer.finishes = false;
                    }
                    match = std::make_unique<arenapeer::MatchRoom>(*peer, played);
                    MatchReport::Peer.roomFrame = [m = match.get()] { return m->RoomFrame(); };
                    MatchReport::Peer.receivedById = [m = match.get()] {
                        std::map<uint16_t, int> counts;
                        for (const auto& received : m->Received()) counts[received.second.id]++;
                        return counts;
                    };
                } else {
                    arenapeer::ScriptedRoom::Options pingsOnly;
                    pingsOnly.answerConnect = false;
                    room = std::make_unique<arenapeer::ScriptedRoom>(*peer, pingsOnly);
                }
                Zestrun::GameConfig::KcpAddress = "127.0.0.1";
                Zestrun::GameConfig::KcpPort = peer->Port();
                std::printf("arena peer on 127.0.0.1:%u\n", static_cast<unsigned>(peer->Port()));
            }
        }
        // One frame of the game, then the peer's turn (one room frame of the
        // match): the wire settles (bounded in real time) before the next frame.
        const uint64_t sentBase = KcpProject::v2::UdpSocket::TotalSentDatagrams();
        auto step = [&](double seconds) {
            const bool running = engine::Application::StepFrame(seconds);
            if (match) match->Step();
            if (peer) {
                Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live();
                // The frame's sends leave in this frame, not at KCP's next
                // scheduled flush (real time), so a run repeats however fast it runs.
                if (link && link->m_KcpClient) link->m_KcpClient->Flush();
                if (!arenapeer::SettleWire(*peer, link ? link->m_KcpClient.get() : nullptr, sentBase))
                    engine::Log::Warning("arena peer: the wire did not settle within 3 s");
            }
            return running;
        };
#else
        auto step = [](double seconds) { return engine::Application::StepFrame(seconds); };
#endif
#if BD_HAVE_BACKEND_PEER
        // The stand-in setting server answers from content/backend under the
        // build's reply salt; it lives until the run ends.
        std::unique_ptr<backendpeer::BackendServer> backend;
        struct ForgetPeer {  // the demo's pointer goes before the stand-in does
            ~ForgetPeer() { ArenaCommandDemo::Peer = nullptr; }
        } forgetPeer;
        if (configured && o.backendPeer) {
            const std::filesystem::path content(o.content);
            backend = std::make_unique<backendpeer::BackendServer>(
                content / "backend", backendpeer::BackendServer::SaltOf(content / "config" / "build.json"));
            // Its friend pages answer from a world kept in the data folder,
            // so a second run over the folder finds the account.
            backend->SetFriendSalt(backendpeer::BackendServer::FriendSaltOf(content / "config" / "build.json"));
            backend->UseFriendWorld(std::make_unique<backendpeer::FriendWorld>(
                content / "backend" / "friend" / "world.json",
                engine::Folders::PersistentDataPath() / "backend-peer" / "friends.json"));
            if (!backend->Start()) {
                std::fprintf(stderr, "brawlden: the stand-in backend could not start\n");
                configured = false;
                exitCode = 4;
            } else {
                GameConfig::UseBackendBase(backend->BaseUrl());
                // The friend pages and the arena command page check the build's salts.
                const std::filesystem::path build = content / "config" / "build.json";
                backend->SetFriendSalt(backendpeer::BackendServer::FriendSaltOf(build));
                const auto [arenaSalt, arenaFrontEndSalt] = backendpeer::BackendServer::ArenaSaltsOf(build);
                backend->SetArenaSalts(arenaSalt, arenaFrontEndSalt);
                Zestrun::GameConfig::HttpServerUrl = backend->ArenaUrl();
                ArenaCommandDemo::Peer = backend.get();
                engine::HttpRequest::SetFrameStartWaits(true);
                std::printf("server: backend on 127.0.0.1\n");
            }
        }
#endif
        if (o.newGameLevel > 1) NewGameLevel::Install(o.newGameLevel);
        ServerDataReport serverData(printLine);
        FriendReport friendReport(printLine);
        LadderScreenReport ladderReport(printLine);
        NewsReport newsReport(printLine);
        engine::ContentLoader loader(o.content);
        loader.Install();
        // UI objects in content carry the "rect" key and their canvases update each frame.
        app.AddModule<engine::UIModule>();
        const std::string path = loader.ScenePath(o.scene);
        if (!configured) {
            // reported above
        } else if (!std::filesystem::is_regular_file(path, ec)) {
            std::fprintf(stderr, "brawlden: no scene \"%s\" (%s)\n", o.scene.c_str(), path.c_str());
            exitCode = 3;
        } else {
            engine::SceneManager::LoadScene(o.scene);
            step(frameSeconds);  // the load lands at the end of this frame
            const engine::Scene active = engine::SceneManager::GetActiveScene();
            if (active.name() != o.scene) {
                std::fprintf(stderr, "brawlden: scene \"%s\" could not be loaded (see the error above)\n",
                             o.scene.c_str());
                exitCode = 3;
            } else {
                const auto& stats = loader.LastStats();
                std::printf("loaded scene %s: %d objects, %d components\n", o.scene.c_str(), stats.objects,
                            stats.components);
                if (walkIntoMatch) {
                    engine::GameObject* watchers = engine::GameObject::Create("MatchReport");
                    watchers->AddComponent<MatchReport>();
                    watchers->AddComponent<ArenaHudReport>();
                    watchers->AddComponent<ArenaAutopilot>();
                }
                if (!o.script.empty()) {
                    UIScript::SettingsWatch = WatchSettings;
                    UIScript::EarlyWatch = DrawReport::Watch;
                    UIScript::FrameWatch = [](const UIScript::Printer& print) {
                        ShopReport::Watch(print);
                        GiftReport::Watch(print);
                        EventReport::Watch(print);
                        ArenaMenuReport::Watch(print);
                        ArenaResultReport::Watch(print);
                    };
                    UIScript::StartPilot = [lessons = o.lessons](const std::string&, std::string& why) {
                        return StartWalkPilot(lessons, why);
                    };
                    runner = engine::Ref<UIScript>(UIScript::StartWalk(walk.steps, printLine));
                    MatchReport::QuitOnReturn = false;  // the walk ends the run
                }
                engine::Ref<StageRunner> stageRunner;
                int stageExit = 5;
                if (o.stage) stageRunner = StageRunner::Start(o.stageRun, stageExit);
                auto walkEnded = [&runner] { return runner.Get() && runner.Get()->WalkEnded(); };
                auto more = [&](long frames) {
                    if (o.frames >= 0) return frames < o.frames;
                    if (o.seconds >= 0) return engine::Time::realtimeSinceStartup() + 1e-9 < o.seconds;
                    return runner.Get() != nullptr || stageRunner.Get() != nullptr;
                };
                long frames = 1;
                serverData.Frame();
                while (more(frames) && !walkEnded()) {
#if BD_HAVE_BACKEND_PEER
                    // The stand-in keeps the run's simulated clock, so its timed records (a dig-gold
                    // run's end) pass with the game's time, however fast the run goes.
                    if (backend) backend->SetTime(double(engine::Clock::WallClockMs()) / 1000.0);
#endif
                    const bool running = step(frameSeconds);
                    tutorLines();
                    if (!running) break;
                    ++frames;
                    serverData.Frame();
                    friendReport.Frame();
                    ladderReport.Frame();
                    newsReport.Frame();
                }
                serverData.End();
                if (UIScript* r = runner.Get()) {
                    r->StopWalk("the run ended first");
                    if (r->WalkCode() != 0) exitCode = r->WalkCode();
                }
                if (o.stage) {
                    exitCode = stageExit;
                    if (exitCode == 5) std::printf("stage %d: no result before the run ended\n", o.stageRun.stageId);
                }
                std::printf("ran %ld frames, %.3f simulated seconds\n", frames, engine::Time::realtimeSinceStartup());
            }
        }
        engine::Application::Quit();
    }
    std::printf("errors logged: %d\n", errors);
    engine::Log::SetSink({});
    return exitCode;
}
