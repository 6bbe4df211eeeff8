/*
 * Makes one blocking request per call on a libcurl handle of its own; HttpGet and HttpPost differ
 * only in the body they hand on, which turns the request into a JSON POST.
 */
#include "http_client.h"

#include <curl/curl.h>

namespace support {

namespace {

// Can be called several times for one answer, so it appends; returning a different count would
// abort the transfer.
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
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_slist* headers = nullptr;
    if (body) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    }
    // On failure the status keeps its 0.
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

}  // namespace support
