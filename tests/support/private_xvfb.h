// A private X server for tests that need a real window: Xvfb started by the
// test on a display number it picks itself (-displayfd), stopped again by the
// destructor, and DISPLAY set for this process (and its children) only while
// the object lives. Tests skip when Xvfb is not installed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tmxtest {

inline std::string FindInPath(const char* program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// Restores DISPLAY as it was when the object was made.
class DisplayVariable {
  public:
    DisplayVariable() {
        const char* value = std::getenv("DISPLAY");
        if (value) saved_ = value, had_ = true;
    }
    ~DisplayVariable() {
        if (had_)
            setenv("DISPLAY", saved_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

  private:
    std::string saved_;
    bool had_ = false;
};

class PrivateXvfb {
  public:
    PrivateXvfb() = default;
    ~PrivateXvfb() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    static bool Installed() { return !FindInPath("Xvfb").empty(); }

    // Starts the server and points DISPLAY at it once it accepts connections
    // (Xvfb writes its display number then); false with a reason otherwise.
    bool Start(std::string* error) {
        const std::string xvfb = FindInPath("Xvfb");
        int fds[2];
        if (xvfb.empty() || pipe(fds) != 0) {
            *error = xvfb.empty() ? "Xvfb is not installed" : "pipe failed";
            return false;
        }
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char ch;
        while (server_ > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (server_ < 0 || number.empty()) {
            *error = "Xvfb did not start";
            return false;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }
    const std::string& Display() const { return display_; }

  private:
    DisplayVariable displayVariable_; // restored after the server is gone
    pid_t server_ = -1;
    std::string display_;
};

} // namespace tmxtest
