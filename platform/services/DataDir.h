#pragma once
// The data folder: where the store (prefs.sqlite3) and the log (orbit.log)
// live.
//
// Choice, first that applies: the folder given with --data-dir; else
// $XDG_DATA_HOME/orbit when XDG_DATA_HOME is set to an absolute path; else
// ~/.local/share/orbit ($HOME, or the user's home from the password
// database); else ./orbit-data.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataDir {
public:
    struct Result {
        std::filesystem::path path;
        // The folder exists (or was created) and is a directory.
        bool ready = false;
        // Why not, when !ready.
        std::string error;
    };

    // The folder to use, from the given values (no disk access, no
    // environment): an empty string means "not given".
    static std::filesystem::path resolve(std::string_view explicitDir, std::string_view xdgDataHome,
                                         std::string_view home);
    // The folder to use, reading XDG_DATA_HOME and HOME from the environment.
    static std::filesystem::path resolve(std::string_view explicitDir = {});

    // Creates the folder (and its parents) when missing. Logs an error and
    // returns false when it cannot, or when the path is not a directory.
    static bool ensure(const std::filesystem::path& dir, std::string* error = nullptr);

    // resolve() then ensure().
    static Result prepare(std::string_view explicitDir = {});
};

} // namespace engine
