/*
 * Turns a Redis URL into an address, then runs one command at a time over a single socket and
 * hands back hiredis replies. Open connects, logs in and picks the database through Command, so
 * those steps fail the way any other command does. Command writes the request and feeds what it
 * reads to the hiredis reader until one whole reply is there; Script builds on it. A failure
 * inside Command goes through Fail, which closes the link, and later commands give null until Open
 * succeeds again.
 */
#include "cluster/redis_link.h"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>

namespace roomserver::cluster {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes, as a password with '@' or ':' must be written in a URL.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so a '%' with fewer than two characters after it
        // is refused. "%40" gives 4 * 16 + 0 = 64, which is '@'.
        if (i + 2 >= text.size() || Hex(text[i + 1]) < 0 || Hex(text[i + 2]) < 0) return false;
        out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
        i += 2;
    }
    return true;
}

// Where the host part starts and where the user part (if any) ends.
std::size_t SchemeLength(const std::string& url) {
    for (const char* scheme : {"redis://", "rediss://"}) {
        const std::string s = scheme;
        if (url.compare(0, s.size(), s) == 0) return s.size();
    }
    return 0;
}

}  // namespace

// The parts are written to `out` as they are read, so after false it may be half filled.
bool ParseRedisUrl(const std::string& url, RedisAddress& out, std::string& error,
                   const RedisSecrets& secrets) {
    const std::size_t schemeLength = SchemeLength(url);
    const std::string shown = RedactedRedisUrl(url);
    if (schemeLength == 0) {
        error = "the directory address must start with redis:// or rediss://: " + shown;
        return false;
    }
    out.tls.on = url.compare(0, 9, "rediss://") == 0;
    std::string rest = url.substr(schemeLength);
    auto slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    // The last '@' parts the credentials from the host, and the first ':' within them parts user
    // from password. Unescaping comes after the split, so an escaped ':' in the user is not taken
    // for the separator.
    if (auto at = hostPort.rfind('@'); at != std::string::npos) {
        const std::string credentials = hostPort.substr(0, at);
        hostPort = hostPort.substr(at + 1);
        const auto colon = credentials.find(':');
        if (!Unescape(credentials.substr(0, colon), out.user) ||
            (colon != std::string::npos &&
             !Unescape(credentials.substr(colon + 1), out.password))) {
            error = "bad %-escape in the user or password of " + shown;
            return false;
        }
    }
    if (slash != std::string::npos && slash + 1 < rest.size()) {
        char* end = nullptr;
        long db = std::strtol(rest.c_str() + slash + 1, &end, 10);
        if (*end != '\0' || db < 0 || db > 1000) {
            error = "bad database number in " + shown;
            return false;
        }
        out.db = static_cast<int>(db);
    }
    auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "the directory address needs HOST:PORT: " + shown;
        return false;
    }
    out.host = hostPort.substr(0, colon);
    // An IPv6 host stands in brackets so that its colons are not mixed up with the port's:
    // "[::1]:6379" splits at the last ':' and the host becomes "::1".
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    char* end = nullptr;
    long port = std::strtol(hostPort.c_str() + colon + 1, &end, 10);
    // An empty port reads as 0, so the range check refuses it too.
    if (*end != '\0' || port < 1 || port > 65535) {
        error = "bad port in " + shown;
        return false;
    }
    out.port = static_cast<int>(port);
    if (!secrets.password.empty()) out.password = secrets.password;
    out.tls.caFile = secrets.caFile;
    return true;
}

std::string RedactedRedisUrl(const std::string& url) {
    const std::size_t start = SchemeLength(url);
    const std::size_t slash = url.find('/', start);
    // Looks for the last '@' before the path, as the parser does: "bob:pw@h" is shown as
    // "bob:***@h".
    const std::size_t at = url.rfind('@', slash);
    if (start == 0 || at == std::string::npos || at < start) return url;
    const std::size_t colon = url.find(':', start);
    if (colon == std::string::npos || colon > at) return url;  // a user, no password
    return url.substr(0, colon + 1) + "***" + url.substr(at);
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
    if (!socket_.Connect(address.host, address.port, address.tls, timeout, error)) return false;
    reader_ = redisReaderCreate();
    // A null reply means the connection broke and Command left the reason in error_; otherwise the
    // reason is Redis's own error text.
    auto refused = [&](const char* what, const Reply& r) {
        error = r ? std::string(what) + ": " + Text(r.get()) : error_;
        Close();
        return false;
    };
    if (!address.password.empty()) {
        std::vector<std::string> auth{"AUTH"};
        // AUTH with the password alone logs in the default user; a named user goes before it.
        if (!address.user.empty()) auth.push_back(address.user);
        auth.push_back(address.password);
        Reply r = Command(auth);
        if (!r || IsError(r.get())) return refused("Redis refused the password", r);
    }
    if (address.db != 0) {
        Reply r = Command({"SELECT", std::to_string(address.db)});
        if (!r || IsError(r.get())) return refused("Redis refused the database", r);
    }
    error_.clear();
    return true;
}

void RedisLink::Close() {
    socket_.Close();
    if (reader_) redisReaderFree(reader_);
    reader_ = nullptr;
}

// `why` is a copy because callers pass reader_->errstr, and Close frees the reader. Closing
// matters after a half-sent command or a half-read reply: the next command could otherwise be
// given this one's answer.
Reply RedisLink::Fail(std::string why) {
    error_ = std::move(why);
    Close();
    return nullptr;
}

Reply RedisLink::Command(const std::vector<std::string>& args) {
    if (!ok()) return nullptr;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& a : args) {
        // Lengths travel with the pointers, so an argument may hold spaces or zero bytes. The
        // pointers lead into `args`, which must stay unchanged until the command is formatted.
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    char* command = nullptr;
    const int length = redisFormatCommandArgv(&command, static_cast<int>(argv.size()), argv.data(),
                                              lengths.data());
    if (length < 0) return Fail("out of memory");
    std::string error;
    const bool sent = socket_.WriteAll(command, static_cast<std::size_t>(length), error);
    redisFreeCommand(command);
    if (!sent) return Fail(error);
    for (;;) {
        void* raw = nullptr;
        // REDIS_OK with a null `raw` means the reply is still incomplete, so more bytes are read
        // and fed. Only one command is ever outstanding, so the first whole reply belongs to it.
        if (redisReaderGetReply(reader_, &raw) != REDIS_OK) return Fail(reader_->errstr);
        if (raw) return Reply(static_cast<redisReply*>(raw));
        char buffer[16384];
        const std::size_t got = socket_.ReadSome(buffer, sizeof buffer, error);
        if (got == 0) return Fail(error);
        if (redisReaderFeed(reader_, buffer, got) != REDIS_OK) return Fail(reader_->errstr);
    }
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
        // The key count tells Redis where KEYS end and ARGV begin.
        std::vector<std::string> argv{verb, body, std::to_string(keys.size())};
        argv.insert(argv.end(), keys.begin(), keys.end());
        argv.insert(argv.end(), args.begin(), args.end());
        return Command(argv);
    };
    Reply r = call("EVALSHA", Sha1Hex(source));
    // NOSCRIPT means nothing was run, so sending the source cannot take effect twice; EVAL also
    // makes Redis remember the script for the next EVALSHA. Other errors, and a lost connection,
    // are returned without a second try.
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

// Null past the end or when `r` is no array; Text and Integer turn that null into "" and 0, so
// lookups can be chained unchecked.
const redisReply* Element(const redisReply* r, std::size_t i) {
    return i < Elements(r) ? r->element[i] : nullptr;
}

}  // namespace roomserver::cluster
