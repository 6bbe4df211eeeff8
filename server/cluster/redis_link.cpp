/*
 * Wraps one hiredis connection: an address string is parsed, Open connects and selects the
 * database, and commands then run one at a time with their replies owned by unique_ptr. Script is
 * built on Command, and Open uses Command for SELECT, so a failed connection ends in the same
 * place for both: the error text is kept, the context is freed and the link stays closed until
 * Open is called again. The free functions at the end read replies and accept null, so callers can
 * chain them without checking each step.
 */
#include "cluster/redis_link.h"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>

namespace roomserver::cluster {

// On false, out may already hold a new db or host, so use it only after true. A URL without a
// database part leaves out.db as the caller set it.
bool ParseRedisUrl(const std::string& url, RedisAddress& out, std::string& error) {
    const std::string scheme = "redis://";
    if (url.compare(0, scheme.size(), scheme) != 0) {
        error = "the directory address must start with redis://";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    auto slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    if (slash != std::string::npos && slash + 1 < rest.size()) {
        char* end = nullptr;
        long db = std::strtol(rest.c_str() + slash + 1, &end, 10);
        if (*end != '\0' || db < 0 || db > 1000) {
            error = "bad database number in " + url;
            return false;
        }
        out.db = static_cast<int>(db);
    }
    // The last colon splits host from port, so colons inside the host stay with it. A colon at
    // position 0 means an empty host and is refused.
    auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "the directory address needs HOST:PORT: " + url;
        return false;
    }
    out.host = hostPort.substr(0, colon);
    char* end = nullptr;
    long port = std::strtol(hostPort.c_str() + colon + 1, &end, 10);
    // An empty port, as in "h:", makes strtol return 0 and is caught by the lower bound.
    if (*end != '\0' || port < 1 || port > 65535) {
        error = "bad port in " + url;
        return false;
    }
    out.port = static_cast<int>(port);
    return true;
}

void ReplyFree::operator()(redisReply* r) const {
    if (r) freeReplyObject(r);
}

RedisLink::~RedisLink() {
    Close();
}

bool RedisLink::Open(const RedisAddress& address, std::chrono::milliseconds timeout,
                     std::string& error) {
    Close();
    // timeval wants whole seconds plus microseconds: 1500 ms becomes 1 s and 500000 us.
    timeval tv{static_cast<time_t>(timeout.count() / 1000),
               static_cast<suseconds_t>((timeout.count() % 1000) * 1000)};
    context_ = redisConnectWithTimeout(address.host.c_str(), address.port, tv);
    if (!context_ || context_->err) {
        error = context_ ? context_->errstr : "out of memory";
        Close();
        return false;
    }
    // The connect timeout covers only the connection itself; this one bounds the later reads and
    // writes.
    redisSetTimeout(context_, tv);
    if (address.db != 0) {
        Reply r = Command({"SELECT", std::to_string(address.db)});
        if (!r || IsError(r.get())) {
            error = r ? Text(r.get()) : error_;
            Close();
            return false;
        }
    }
    error_.clear();
    return true;
}

void RedisLink::Close() {
    if (context_) redisFree(context_);
    context_ = nullptr;
}

Reply RedisLink::Command(const std::vector<std::string>& args) {
    if (!context_) return nullptr;
    // argv holds pointers into args, which must outlive the call. The lengths travel along, so
    // arguments may contain spaces or zero bytes.
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* raw = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    if (!raw) {
        // The text lives inside the context, so it is copied before Close frees it.
        error_ = context_->errstr;
        Close();
        return nullptr;
    }
    return Reply(raw);
}

namespace {

std::string Sha1Hex(const std::string& text) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : digest) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

}  // namespace

Reply RedisLink::Script(const std::string& source, const std::vector<std::string>& keys,
                        const std::vector<std::string>& args) {
    auto call = [&](const std::string& verb, const std::string& body) {
        std::vector<std::string> argv{verb, body, std::to_string(keys.size())};
        argv.insert(argv.end(), keys.begin(), keys.end());
        argv.insert(argv.end(), args.begin(), args.end());
        return Command(argv);
    };
    Reply r = call("EVALSHA", Sha1Hex(source));
    // Only a NOSCRIPT error leads to a second call, because the script has not run then; repeating
    // after any other error could apply its writes twice. EVAL also leaves the script cached for
    // the next EVALSHA.
    if (r && IsError(r.get()) && Text(r.get()).rfind("NOSCRIPT", 0) == 0) r = call("EVAL", source);
    return r;
}

bool IsError(const redisReply* r) {
    return r && r->type == REDIS_REPLY_ERROR;
}

std::string Text(const redisReply* r) {
    if (r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS ||
              r->type == REDIS_REPLY_ERROR))
        return std::string(r->str, r->len);
    return {};
}

long long Integer(const redisReply* r) {
    if (!r) return 0;
    if (r->type == REDIS_REPLY_INTEGER) return r->integer;
    if (r->type == REDIS_REPLY_STRING) return std::atoll(r->str);
    return 0;
}

std::size_t Elements(const redisReply* r) {
    return r && r->type == REDIS_REPLY_ARRAY ? r->elements : 0;
}

const redisReply* Element(const redisReply* r, std::size_t i) {
    return i < Elements(r) ? r->element[i] : nullptr;
}

}  // namespace roomserver::cluster
