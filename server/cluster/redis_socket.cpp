/*
 * Opens a TCP connection to Redis, adds TLS when asked, and then moves bytes through whichever of
 * the two is in use. Connect resolves the host and tries its addresses in turn, and StartTls wraps
 * the connected descriptor; a failure in either leaves the object closed. Reads and writes choose
 * their path by whether ssl_ is set, so they need a successful Connect first. Failures come back
 * as text in `error`.
 */
#include "cluster/redis_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace roomserver::cluster {

namespace {

// Takes the oldest entry of OpenSSL's per-thread error queue and drops the rest, so a later
// failure does not report them. With an empty queue errno supplies the reason, which is why the
// handshake, reads and writes zero errno first.
std::string SslError(const char* what) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return std::string(what) + (errno ? std::string(": ") + std::strerror(errno) : "");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

// A non-blocking connect bounded by `timeout`, then a blocking socket whose reads and
// writes time out after the same.
int ConnectTcp(const addrinfo* a, std::chrono::milliseconds timeout, std::string& error) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int rc = connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = poll(&p, 1, static_cast<int>(timeout.count()));
        if (rc == 0) {
            // poll returns 0 on a timeout and sets no errno, so one is supplied for the message
            // below.
            errno = ETIMEDOUT;
            rc = -1;
        } else if (rc > 0) {
            // Writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
            int soError = 0;
            socklen_t len = sizeof soError;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            errno = soError;
            rc = soError ? -1 : 0;
        }
    }
    if (rc != 0) {
        // Taken before close, which may change errno.
        error = std::strerror(errno);
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Whole seconds, then the rest in microseconds: 2500 ms gives 2 s and 500000 us.
    timeval tv{static_cast<time_t>(timeout.count() / 1000),
               static_cast<suseconds_t>((timeout.count() % 1000) * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int one = 1;
    // Small commands go out at once instead of waiting to be merged with later ones.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

RedisSocket::~RedisSocket() {
    Close();
}

bool RedisSocket::Connect(const std::string& host, int port, const TlsOptions& tls,
                          std::chrono::milliseconds timeout, std::string& error) {
    Close();
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        error = std::string("cannot resolve ") + host + ": " + gai_strerror(rc);
        return false;
    }
    error = "no address for " + host;
    // Each address gets the full timeout, so a host with three addresses and a 2 s timeout can
    // take 6 s. The error kept is that of the last one tried.
    for (const addrinfo* a = found; a && fd_ < 0; a = a->ai_next)
        fd_ = ConnectTcp(a, timeout, error);
    freeaddrinfo(found);
    if (fd_ < 0) {
        error = "cannot connect to " + host + ":" + std::to_string(port) + ": " + error;
        return false;
    }
    if (tls.on && !StartTls(host, tls, error)) {
        Close();
        return false;
    }
    return true;
}

bool RedisSocket::StartTls(const std::string& host, const TlsOptions& tls, std::string& error) {
    context_ = SSL_CTX_new(TLS_client_method());
    if (!context_) {
        error = SslError("TLS set-up");
        return false;
    }
    SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    const bool loaded = tls.caFile.empty() ? SSL_CTX_set_default_verify_paths(context_) == 1
                                           : SSL_CTX_load_verify_locations(
                                                 context_, tls.caFile.c_str(), nullptr) == 1;
    if (!loaded) {
        error = SslError(("cannot read the CA file " + tls.caFile).c_str());
        return false;
    }
    ssl_ = SSL_new(context_);
    SSL_set_fd(ssl_, fd_);
    // The certificate must name the host: its address when given as one, else its name.
    in6_addr ip;
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    if (inet_pton(AF_INET, host.c_str(), &ip) == 1 || inet_pton(AF_INET6, host.c_str(), &ip) == 1) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    } else {
        // SNI carries names only, so it is sent for a host name and not for an address.
        SSL_set_tlsext_host_name(ssl_, host.c_str());
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
    }
    errno = 0;
    if (SSL_connect(ssl_) != 1) {
        const long verify = SSL_get_verify_result(ssl_);
        error = verify != X509_V_OK ? std::string("TLS: Redis's certificate is not trusted: ") +
                                          X509_verify_cert_error_string(verify)
                                    : SslError("TLS handshake with Redis failed");
        return false;
    }
    return true;
}

// Can run repeatedly, since each handle is reset. The descriptor is closed separately because
// SSL_set_fd leaves its ownership with the caller.
void RedisSocket::Close() {
    if (ssl_) SSL_free(ssl_);
    if (context_) SSL_CTX_free(context_);
    ssl_ = nullptr;
    context_ = nullptr;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool RedisSocket::WriteAll(const char* data, std::size_t size, std::string& error) {
    // A call may take only part of the data: if 300 of 1000 bytes go out, the next turn starts at
    // byte 300 with 700 left.
    while (size > 0) {
        errno = 0;
        // Without MSG_NOSIGNAL a plain write to a closed connection would raise SIGPIPE, which
        // ends the process by default.
        const long n = ssl_ ? SSL_write(ssl_, data, static_cast<int>(size))
                            : send(fd_, data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            if (!ssl_ && n < 0 && errno == EINTR) continue;
            error = ssl_ ? SslError("TLS write") : std::string("write: ") + std::strerror(errno);
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::size_t RedisSocket::ReadSome(char* buffer, std::size_t capacity, std::string& error) {
    for (;;) {
        errno = 0;
        const long n = ssl_ ? SSL_read(ssl_, buffer, static_cast<int>(capacity))
                            : recv(fd_, buffer, capacity, 0);
        if (n > 0) return static_cast<std::size_t>(n);
        if (!ssl_ && n < 0 && errno == EINTR) continue;
        if (n == 0 && !ssl_) {
            error = "Redis closed the connection";
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The receive timeout set in ConnectTcp shows up as EAGAIN on the blocking socket.
            error = "timed out waiting for Redis";
        } else {
            error = ssl_ ? SslError("TLS read") : std::string("read: ") + std::strerror(errno);
        }
        return 0;
    }
}

}  // namespace roomserver::cluster
