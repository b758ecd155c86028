// A Linux desktop keeps pictures in the folder xdg-user-dirs names, else in
// ~/Pictures, else in the home folder itself.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "frame/desktop/DesktopFiles.h"
#include "frame/linux/XdgUserDirs.h"

namespace {

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// HOME, as every program takes it; the password database's entry without it.
std::string homeFolder() {
    std::string home = absoluteVariable("HOME");
    if (!home.empty()) {
        return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

namespace desktopFiles {

std::string picturesFolder(std::string& why) {
    const std::string home = homeFolder();
    // A relative XDG_CONFIG_HOME is not one the base directories allow: the default stands.
    std::string config = absoluteVariable("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home + "/.config";
    }
    if (!config.empty()) {
        std::optional<std::string> named = xdgUserDir(fileText(config + "/user-dirs.dirs"), "XDG_PICTURES_DIR", home);
        // A named folder that is gone is passed over rather than made anew.
        if (named && isFolder(*named)) {
            return *named;
        }
    }
    if (isFolder(home + "/Pictures")) {
        return home + "/Pictures";
    }
    if (isFolder(home)) {
        return home;
    }
    struct stat status {};
    if (home.empty()) {
        why = "no folder to save in: HOME is not set and the user has no home folder";
    } else if (stat(home.c_str(), &status) != 0) {
        why = "no folder to save in: the home folder " + home + ": " + std::strerror(errno);
    } else {
        why = "no folder to save in: the home folder " + home + " is not a folder";
    }
    return {};
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

Creation createNewFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why) {
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return Creation::TAKEN;
        }
        why = std::strerror(errno);
        return Creation::FAILED;
    }
    std::size_t written = 0;
    int error = 0;
    while (written < bytes.size() && error == 0) {
        ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno != EINTR) {
            error = errno;
        } else if (count == 0) {
            error = EIO;
        }
    }
    // A full disk on a network file system may first be told by close.
    if (close(descriptor) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        // A half-written picture is worse than none.
        unlink(path.c_str());
        why = std::strerror(error);
        return Creation::FAILED;
    }
    return Creation::CREATED;
}

}  // namespace desktopFiles

std::string userFilesPlace() {
    return "the pictures folder (XDG_PICTURES_DIR in ~/.config/user-dirs.dirs), else ~/Pictures, else the home "
           "folder";
}
