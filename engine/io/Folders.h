#pragma once
// engine::Folders — where the game finds its content and keeps its data.
//
//   content root       "content" (relative to the working folder) unless set
//   resources          <content root>/resources   templates and assets loaded by path
//   streaming assets   <content root>/streaming   files read as they are (or the
//                      --streaming-root folder: a delivery set built elsewhere)
//   persistent data    the --data-dir folder when given; else $XDG_DATA_HOME/brawlden
//                      when XDG_DATA_HOME is an absolute path; else
//                      $HOME/.local/share/brawlden; else ./brawlden-data
//
// The persistent-data folder holds the stored preferences, the credential
// store and the game's saves. It is created on first write, not on query.
// Tests point it at a temporary folder with SetPersistentDataPath.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Folders {
public:
    static std::filesystem::path ContentRoot();
    static void SetContentRoot(const std::filesystem::path& root);
    static std::filesystem::path ResourcesPath();
    static std::filesystem::path StreamingAssetsPath();
    // An empty path goes back to <content root>/streaming.
    static void SetStreamingAssetsPath(const std::filesystem::path& folder);

    static std::filesystem::path PersistentDataPath();
    // An empty path goes back to the user's data folder.
    static void SetPersistentDataPath(const std::filesystem::path& folder);

    // Applies "--data-dir <folder>", "--content-root <folder>" and
    // "--streaming-root <folder>" (each also as "--name=<folder>") from
    // command-line arguments; other
    // arguments are left to their readers. False (with a message) when one of
    // these options has no value.
    static bool ApplyArguments(const std::vector<std::string>& arguments, std::string* error = nullptr);

    // Back to the defaults above.
    static void Reset();
};

}  // namespace engine
