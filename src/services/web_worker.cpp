/*
 * Runs queued HTTP requests one by one on a worker thread and posts their answers back to the
 * engine. Send adds to the queue under the mutex and wakes Run, which takes the front request,
 * releases the mutex while Perform drives libcurl, and then posts the callback. Stop sets a flag
 * that Run, the transfer's progress function and the posted callback all check. The state sits in
 * Shared, owned jointly by the WebWorker, its thread and the posted callbacks.
 */
#include "services/web_worker.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine.h"

namespace services {

// Shared by the game and the worker thread, so a worker left behind by a Stop that could not
// wait for it still finds everything it touches.
struct WebWorker::Shared : std::enable_shared_from_this<WebWorker::Shared> {
    platform::Engine* engine = nullptr;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::pair<WebRequest, Done>> queue;
    bool running = false;  // a request is being performed
    // Atomic because Progress and the posted callback read it without taking the mutex.
    std::atomic<bool> stopping{false};
    bool exited = false;
    std::thread thread;

    void Run();
    WebAnswer Perform(const WebRequest& request);
};

namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool cut = false;
    const std::atomic<bool>* stopping = nullptr;
};

// Appends what still fits under maxBytes. With maxBytes 256 and 200 bytes held, a 100-byte chunk
// adds 56, sets cut and returns 0; libcurl takes a count other than the chunk size as a write
// error and ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    std::size_t room = t->maxBytes > t->body.size() ? t->maxBytes - t->body.size() : 0;
    t->body.append(data, std::min(n, room));
    if (n > room) {
        t->cut = true;
        return 0;  // enough: the rest is not read
    }
    return n;
}

// A non-zero return makes libcurl abort the transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

WebAnswer WebWorker::Shared::Perform(const WebRequest& request) {
    WebAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.error = "no web client";
        return answer;
    }
    Transfer t{{}, request.maxBytes, false, &stopping};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // libcurl calls the progress function only while NOPROGRESS is off, so without this Stop could
    // not interrupt a running transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tarabel515");
    curl_slist* headers = nullptr;
    if (!request.postBody.empty()) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps this pointer without copying the text, so the request must live until the
        // transfer is over.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postBody.c_str());
    }
    CURLcode code = curl_easy_perform(curl);
    // A write error that Collect caused by reaching maxBytes still counts as an answer, with a
    // shortened body.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && t.cut)) {
        answer.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.error = error[0] ? error : curl_easy_strerror(code);
    }
    answer.body = std::move(t.body);
    answer.cut = t.cut;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

void WebWorker::Shared::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (stopping) break;
        auto [request, done] = std::move(queue.front());
        queue.pop_front();
        running = true;
        // Send, Stop and Pending need the mutex; holding it during a transfer would block their
        // callers for as long as the network takes.
        lock.unlock();
        WebAnswer answer = Perform(request);
        lock.lock();
        running = false;
        // Under the lock: once Stop has set `stopping`, nothing more reaches the engine, and
        // an answer already queued there is dropped when its turn comes.
        if (!stopping && done)
            engine->Post(
                [self = shared_from_this(), done = std::move(done), answer = std::move(answer)] {
                    if (!self->stopping) done(answer);
                });
    }
    exited = true;
    finished.notify_all();
}

WebWorker::WebWorker(platform::Engine& engine) : shared_(std::make_shared<Shared>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    shared_->engine = &engine;
    shared_->thread = std::thread([shared = shared_] { shared->Run(); });
}

WebWorker::~WebWorker() {
    Stop();
}

void WebWorker::Send(WebRequest request, Done done) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return;
    shared_->queue.emplace_back(std::move(request), std::move(done));
    shared_->wake.notify_one();
}

void WebWorker::Stop(std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    // A second call, such as the destructor's after an explicit Stop, finds the thread already
    // joined or detached and returns.
    if (!shared_->thread.joinable()) return;
    // Set under the mutex, so Run cannot miss the wake between testing its condition and going to
    // sleep.
    shared_->stopping = true;
    shared_->queue.clear();
    shared_->wake.notify_all();
    bool done = shared_->finished.wait_for(lock, limit, [&] { return shared_->exited; });
    lock.unlock();
    // A transfer stuck where libcurl does not look at its progress (a name lookup) is left to
    // end on its own; it holds its own share of the state and posts nothing.
    if (done) {
        shared_->thread.join();
    } else {
        shared_->thread.detach();
    }
}

std::size_t WebWorker::Pending() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->queue.size() + (shared_->running ? 1 : 0);
}

std::string EscapeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive, as isalnum and the index into hex require.
    // A UTF-8 "é", bytes C3 A9, becomes "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace services
