// Runs the vsthost binary (VSTHOST_PATH) as a user would, collecting what it
// prints on stdout and stderr together. Start/Finish let a test act (say, on
// the tool's window) while the tool runs; RunVsthost does both at once.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tmx::host {

struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

inline std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class VsthostProcess {
  public:
    // Run in `folder` when one is given, else in the test's own.
    explicit VsthostProcess(const std::vector<std::string>& words, const std::string& folder = "") {
        std::string command = folder.empty() ? "" : "cd " + Quote(folder) + " && ";
        command += Quote(VSTHOST_PATH);
        for (const auto& word : words)
            command += " " + Quote(word);
        command += " 2>&1";
        pipe_ = popen(command.c_str(), "r");
    }
    ~VsthostProcess() { Finish(); }
    VsthostProcess(const VsthostProcess&) = delete;
    VsthostProcess& operator=(const VsthostProcess&) = delete;

    // Reads everything the tool prints and waits for it to exit.
    RunResult Finish() {
        if (pipe_ == nullptr) return result_;
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe_)) > 0)
            result_.output.append(buffer, got);
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result_;
    }

  private:
    FILE* pipe_ = nullptr;
    RunResult result_;
};

inline RunResult RunVsthost(const std::vector<std::string>& words, const std::string& folder = "") {
    return VsthostProcess(words, folder).Finish();
}

} // namespace tmx::host
