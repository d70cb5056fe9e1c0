/*
 * Picks the data folder and makes sure that it exists. The three-argument resolve settles the
 * order of choice from its strings alone, and the one-argument overload feeds it the environment.
 * prepare runs resolve and then ensure, so its caller gets the path even when the folder cannot be
 * used.
 */
#include "platform/services/DataDir.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "platform/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

fs::path DataDir::resolve(std::string_view explicitDir, std::string_view xdgDataHome, std::string_view home) {
    if (!explicitDir.empty())
        return fs::path(std::string(explicitDir));
    if (!xdgDataHome.empty()) {
        fs::path xdg{std::string(xdgDataHome)};
        if (xdg.is_absolute()) // a relative XDG_DATA_HOME is ignored, as desktop tools do
            return xdg / "orbit";
    }
    if (!home.empty())
        return fs::path(std::string(home)) / ".local" / "share" / "orbit";
    return fs::path("orbit-data");
}

fs::path DataDir::resolve(std::string_view explicitDir) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An unset HOME and an empty one are treated alike: both fall through to the password
    // database.
    std::string homeDir = home ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            homeDir = pw->pw_dir;
    }
    return resolve(explicitDir, xdg ? xdg : "", homeDir);
}

bool DataDir::ensure(const fs::path& dir, std::string* error) {
    std::error_code ec;
    std::string problem;
    if (fs::is_directory(dir, ec)) {
        return true;
    }
    // Something other than a folder at this path gets its own message, and creation is not
    // attempted.
    if (fs::exists(dir, ec)) {
        problem = "it exists and is not a folder";
    } else {
        fs::create_directories(dir, ec);
        if (ec)
            problem = ec.message();
        else if (!fs::is_directory(dir, ec))
            problem = "it could not be created";
    }
    if (problem.empty())
        return true;
    // The same text goes to the log and to the caller, whose error string is left untouched on
    // success.
    const std::string message = "DataDir: cannot use the data folder " + dir.string() + ": " + problem;
    Log::error(message);
    if (error)
        *error = message;
    return false;
}

DataDir::Result DataDir::prepare(std::string_view explicitDir) {
    Result r;
    r.path = resolve(explicitDir);
    r.ready = ensure(r.path, &r.error);
    return r;
}

} // namespace engine
