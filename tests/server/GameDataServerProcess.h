// Runs the real frostrun_gamedata_server on a free loopback port for the
// server and HTTP client tests, and stops it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace FrostrunTest {

class GameDataServerProcess {
public:
    // Extra flags go after --root and --port ("--delay-ms", "500", "--garbage" ...).
    bool Start(const std::string& root, const std::vector<std::string>& flags = {}) {
        int out[2];
        if (::pipe(out) != 0) return false;
        std::vector<std::string> args = {FROSTRUN_GAMEDATA_SERVER, "--root", root, "--port", "0"};
        args.insert(args.end(), flags.begin(), flags.end());
        mPid = ::fork();
        if (mPid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::FILE* devNull = std::fopen("/dev/null", "w");
            if (devNull) ::dup2(::fileno(devNull), STDERR_FILENO); // the request log would drown the test output
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        if (mPid < 0) {
            ::close(out[0]);
            return false;
        }
        // The first line is "listening on PORT".
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(out[0]);
        if (std::sscanf(line.c_str(), "listening on %d", &mPort) != 1) mPort = 0;
        return mPort > 0;
    }

    ~GameDataServerProcess() { Stop(); }

    void Stop() {
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            int status = 0;
            ::waitpid(mPid, &status, 0);
        }
        mPid = -1;
    }

    int Port() const { return mPort; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

    // A loopback port nobody listens on: bound, read and released again.
    static int UnusedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

private:
    pid_t mPid = -1;
    int mPort = 0;
};

} // namespace FrostrunTest
