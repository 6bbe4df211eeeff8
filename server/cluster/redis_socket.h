#pragma once
// The byte stream under a Redis connection: plain TCP, or TLS for rediss:// with Redis's
// certificate checked against a CA and its name. Blocking, every wait bounded by a timeout.
// Debian 12's hiredis (0.14) has no TLS of its own, so the link keeps only its reply parser
// and command writer and speaks through this.
#include <chrono>
#include <cstddef>
#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace roomserver::cluster {

struct TlsOptions {
    bool on = false;
    std::string caFile;  // empty: the system's certificate authorities
};

class RedisSocket {
  public:
    RedisSocket() = default;
    ~RedisSocket();
    RedisSocket(const RedisSocket&) = delete;
    RedisSocket& operator=(const RedisSocket&) = delete;

    bool Connect(const std::string& host, int port, const TlsOptions& tls,
                 std::chrono::milliseconds timeout, std::string& error);
    void Close();
    bool open() const { return fd_ >= 0; }

    bool WriteAll(const char* data, std::size_t size, std::string& error);
    // At least one byte into `buffer`; 0 with `error` set when closed, timed out or failed.
    std::size_t ReadSome(char* buffer, std::size_t capacity, std::string& error);

  private:
    bool StartTls(const std::string& host, const TlsOptions& tls, std::string& error);

    int fd_ = -1;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
};

}  // namespace roomserver::cluster
