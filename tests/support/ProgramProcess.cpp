/*
 * Forks and executes the orbit binary with one pipe on its standard input and one on its output.
 * If a pipe or the fork fails, the constructor returns with pid_, in_ and out_ still at -1, and
 * the other methods then do nothing or report failure. Bytes from the child collect in buffered_,
 * from which readLine() cuts one line per call. Once wait() has reaped the child, status_ is set,
 * and neither signal() nor the destructor signals that pid again, as the system may have reused
 * it.
 */
#include "support/ProgramProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace orbit_test {

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
} // namespace

std::filesystem::path ProgramProcess::programPath() {
    return std::filesystem::path(ORBIT_BINARY_DIR) / "orbit";
}

ProgramProcess::ProgramProcess(const std::vector<std::string>& args,
                               const std::filesystem::path& stderrFile) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0)
        return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    const std::string program = programPath().string();
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers are taken only once argv is complete, because adding a string later could move
    // the others and leave raw dangling.
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0)
            dup2(err, 2);
        // If the child kept this write end of its own input, it would not see end of file after
        // closeInput().
        close(toChild[1]);
        close(fromChild[0]);
        execv(program.c_str(), raw.data());
        // Reached only when execv() fails. _exit() skips the exit handlers and buffered streams
        // copied from the parent; started() is still true then.
        _exit(127);
    }
    close(toChild[0]);
    // With this copy left open, readLine() would not notice that the child's output has ended.
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
    ::signal(SIGPIPE, SIG_IGN);
}

ProgramProcess::~ProgramProcess() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        // Reaps the killed child so that no zombie stays behind.
        wait(10.0);
    }
    if (in_ >= 0)
        close(in_);
    if (out_ >= 0)
        close(out_);
}

bool ProgramProcess::send(const std::string& line) {
    if (in_ < 0)
        return false;
    std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ProgramProcess::readLine(double maxSeconds) {
    const auto start = Clock::now();
    for (;;) {
        // The buffer comes before the deadline: one read can bring several lines, and a waiting
        // line is returned even with maxSeconds 0.
        const std::size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const double left = maxSeconds - secondsSince(start);
        if (out_ < 0 || left <= 0)
            return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // The added 1 rounds up: 0.4 ms left becomes 1 ms, not a 0 that would spin.
        const int ready = poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[65536];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ProgramProcess::ask(const std::string& line, double maxSeconds) {
    if (!send(line))
        return std::nullopt;
    return readLine(maxSeconds);
}

void ProgramProcess::closeInput() {
    if (in_ >= 0)
        close(in_);
    in_ = -1;
}

void ProgramProcess::signal(int sig) {
    if (pid_ > 0 && !status_)
        kill(pid_, sig);
}

std::optional<int> ProgramProcess::wait(double maxSeconds) {
    if (status_ || pid_ <= 0)
        return status_;
    const auto start = Clock::now();
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = status;
            return status_;
        }
        if (r < 0 && errno != EINTR)
            return std::nullopt;
        // Checked after waitpid(), so maxSeconds 0 still polls once.
        if (secondsSince(start) >= maxSeconds)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace orbit_test
