/*
 * Starts the server under test as a child, learns its port from its log, and offers HTTP calls and
 * a scratch folder to go with it. The constructor forks, sends the child's output to logFile_ and
 * polls that file through Output for the listening line. Url builds addresses from the port found,
 * and HttpGet and HttpPost both go through Perform.
 */
#include "server_process.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace servicestest {

ServerProcess::ServerProcess(std::vector<std::string> args, std::string logFile)
    : logFile_(std::move(logFile)) {
    // The file may hold an earlier server's lines: read only what this one writes.
    const std::size_t before = Output().size();
    pid_ = fork();
    if (pid_ == 0) {
        // O_APPEND keeps the earlier lines in place, which is what makes the size taken before the
        // fork a valid offset.
        int fd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
        args.insert(args.begin(), TARABEL_SERVER_PATH);
        args.insert(args.end(), {"--port", "0", "--bind", "127.0.0.1"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid_ < 0) return;
    // If time runs out, port_ stays 0 but pid_ is kept: ok() is false and the destructor still
    // stops the child.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const std::string marker = "listening on ws://127.0.0.1:";
    while (std::chrono::steady_clock::now() < deadline) {
        std::string out = Output().substr(before);
        auto at = out.find(marker);
        // Waits for the end of the line too: cut short, port 40123 could be read as 401.
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            port_ = static_cast<uint16_t>(std::atoi(out.c_str() + at + marker.size()));
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::~ServerProcess() {
    Stop();
}

std::string ServerProcess::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Clearing pid_ makes a second call, or the destructor's, do nothing. port_ is kept, so ok() tells
// that the server came up, not that it still runs.
void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string ServerProcess::Output() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// libcurl may deliver one body in several pieces, hence the append; returning any other count
// would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

HttpAnswer Perform(const std::string& url, const std::string* body) {
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) return answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    // Keeps libcurl from using signals for its timeouts, as a test may post from a second thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_slist* headers = nullptr;
    if (body) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // This also turns the request into a POST. libcurl keeps the pointer without copying, so
        // the body must live until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    }
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

}  // namespace

HttpAnswer HttpGet(const std::string& url) {
    return Perform(url, nullptr);
}

HttpAnswer HttpPost(const std::string& url, const std::string& body) {
    return Perform(url, &body);
}

TempDir::TempDir() {
    // mkdtemp writes the final name over the X's in place. If it fails, path_ stays empty and the
    // destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarabel-services-XXXXXX");
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace servicestest
