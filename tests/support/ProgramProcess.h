#pragma once
// The real orbit program as a child process with its standard input and
// output on pipes, for tests that talk to it line by line, signal it or kill
// it at chosen moments. Standard error goes to a file.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbit_test {

class ProgramProcess {
public:
    // The built program (ORBIT_BINARY_DIR/orbit).
    static std::filesystem::path programPath();

    // Starts `orbit` with these arguments; standard error into stderrFile.
    ProgramProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile);
    // Kills the program (SIGKILL) when it still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return static_cast<int>(pid_); }
    // Writes one line (a newline is added). False when the pipe is closed.
    bool send(const std::string& line);
    // The next line of standard output, or nullopt when none came within
    // maxSeconds of real time or the output ended.
    std::optional<std::string> readLine(double maxSeconds);
    // Sends one line and reads the answer.
    std::optional<std::string> ask(const std::string& line, double maxSeconds = 60.0);
    void closeInput();
    void signal(int sig);
    // Waits up to maxSeconds of real time for the program to end; its wait
    // status, or nullopt when it still runs.
    std::optional<int> wait(double maxSeconds);

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
    std::optional<int> status_;
};

} // namespace orbit_test
