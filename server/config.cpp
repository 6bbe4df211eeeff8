/*
 * Turns the command line, and a config file if one is named, into a checked ServerConfig. Options
 * are bound to fields of `config`, or to locals where the field is a duration or a parsed address;
 * parsing fills them, then the limits are checked, the Redis password is settled, the service
 * options are checked, and the durations are converted and stored. Since parsing writes straight
 * into `config`, it may be partly filled when an exit code is returned. That code is 0 after help,
 * version or a printed config, and 2 when a check here fails.
 */
#include "config.h"

#include <CLI/CLI.hpp>

#include "cluster/redis_secrets.h"
#include "config_file.h"
#include "services_options.h"

namespace roomserver {

int ParseCommandLine(int argc, char** argv, ServerConfig& config) {
    CLI::App app{
        "tarabel515-server: the room service of Tarabel 515 (WebSocket at /rooms, "
        "HTTP GET /healthz and /metrics)"};
    app.set_config("--config", "", "Read options from this INI or TOML file");
    app.set_version_flag("--version", std::string("tarabel515-server ") + TARABEL_VERSION);
    bool printConfig = false;
    // Kept out of config files, and so out of the list CommentedConfig prints, by
    // configurable(false).
    app.add_flag("--print-config", printConfig,
                 "Print every option as a commented TOML file for --config, and exit")
        ->configurable(false);
    Limits& l = config.limits;
    // Durations are offered as plain seconds through these locals, with fractions for all but the
    // idle timeout. They must hold the limits' current values before the options are added,
    // because capture_default_str records the value at the time of the call.
    double heartbeat = std::chrono::duration<double>(l.heartbeat).count();
    long idle = l.idleTimeout.count();
    double connectTimeout = std::chrono::duration<double>(l.connectTimeout).count();
    double connectTimeoutFull = std::chrono::duration<double>(l.connectTimeoutFull).count();
    double rejoinGrace = std::chrono::duration<double>(l.rejoinGrace).count();
    // Giving --trusted-address replaces this list rather than adding to it, so loopback must be
    // named again to stay exempt from the limits.
    std::vector<std::string> trusted{"127.0.0.1", "::1"};

    app.add_option("--bind", config.bind, "Address to listen on")->capture_default_str();
    app.add_option("--port", config.port, "Port to listen on (0: any free port)")
        ->capture_default_str();
    app.add_option("--tls-cert", config.tlsCertFile,
                   "TLS certificate chain (PEM); with --tls-key "
                   "the server speaks wss:// and https:// only");
    app.add_option("--tls-key", config.tlsKeyFile, "TLS private key (PEM)");
    app.add_option("--app-id", config.appIds, "Application ids served (repeat for more)")
        ->capture_default_str();
    app.add_option("--max-connections", l.maxConnections, "Connections at once")
        ->capture_default_str();
    app.add_option("--max-rooms", l.maxRooms, "Rooms at once")->capture_default_str();
    app.add_option("--max-frame-bytes", l.maxFrameBytes, "Largest text frame accepted")
        ->capture_default_str();
    app.add_option("--messages-per-second", l.messagesPerSecond,
                   "Sustained messages per second per connection")
        ->capture_default_str();
    app.add_option("--message-burst", l.messageBurst, "Messages a connection may send at once")
        ->capture_default_str();
    app.add_option("--max-room-properties", l.maxRoomProperties, "Property keys per room")
        ->capture_default_str();
    app.add_option("--max-room-property-bytes", l.maxRoomPropertyBytes,
                   "Bytes of properties per room")
        ->capture_default_str();
    app.add_option("--max-player-properties", l.maxPlayerProperties, "Property keys per player")
        ->capture_default_str();
    app.add_option("--max-player-property-bytes", l.maxPlayerPropertyBytes,
                   "Bytes of properties per player")
        ->capture_default_str();
    app.add_option("--max-strikes", l.maxStrikes,
                   "Errors a connection may earn within a minute before it is closed")
        ->capture_default_str();
    app.add_option("--heartbeat", heartbeat,
                   "Seconds of silence after which a peer is dropped (pinged at half of it)")
        ->capture_default_str();
    app.add_option("--idle-timeout", idle, "Seconds without any message before a disconnect")
        ->capture_default_str();
    // Tied to the next option: the check after parsing refuses a value below
    // --connect-timeout-full, so 5 here with 10 there fails.
    app.add_option("--connect-timeout", connectTimeout,
                   "Seconds a newcomer has from accept to \"connect\" on an empty server")
        ->capture_default_str();
    app.add_option("--connect-timeout-full", connectTimeoutFull,
                   "The same near the connection limit (it shrinks as the server fills)")
        ->capture_default_str();
    app.add_option("--max-pending-per-address", l.maxPendingPerAddress,
                   "Connections one address may hold before they send \"connect\"")
        ->capture_default_str();
    app.add_option("--max-connections-per-address", l.maxConnectionsPerAddress,
                   "Connections one address may hold (trusted addresses: any number)")
        ->capture_default_str();
    app.add_option("--trusted-address", trusted,
                   "Addresses exempt from the per-address limits (repeat for more)")
        ->capture_default_str();
    app.add_option("--max-message-keys", l.maxMessageKeys,
                   "Object members in one message, at every depth")
        ->capture_default_str();
    // Zero passes the check below, unlike for the other times.
    app.add_option("--rejoin-grace", rejoinGrace,
                   "Seconds a dropped player's seat is held for it to come back (0: none)")
        ->capture_default_str();
    app.add_option("--rejoin-backlog", l.rejoinBacklog,
                   "Notices a room keeps for a player coming back")
        ->capture_default_str();
    app.add_option("--max-held-per-address", l.maxHeldPerAddress,
                   "Seats one address may have held at once; beyond it a drop leaves")
        ->capture_default_str();
    // A fraction from 0 to 1, both ends accepted: with --max-rooms 1000, 0.25 stands for 250
    // rooms.
    app.add_option("--held-room-share", l.heldRoomShare,
                   "Share of --max-rooms that rooms with a held seat may take")
        ->capture_default_str();
    app.add_option("--rejoin-backlog-total", l.rejoinBacklogTotalBytes,
                   "Bytes of notices kept for rejoins by all rooms with a held seat")
        ->capture_default_str();
    app.add_option("--http-per-second", l.httpPerSecond,
                   "Sustained HTTP requests per second per connection")
        ->capture_default_str();
    app.add_option("--http-burst", l.httpBurst, "HTTP requests one connection may make at once")
        ->capture_default_str();
    app.add_option("--http-address-per-second", l.httpAddressPerSecond,
                   "Sustained HTTP requests per second per address")
        ->capture_default_str();
    app.add_option("--http-address-burst", l.httpAddressBurst,
                   "HTTP requests one address may make at once")
        ->capture_default_str();
    // The services add their own options to the same app, so one parse fills them too;
    // CheckServicesOptions looks at them afterwards.
    services::AddServicesOptions(app, config.services);

    // The Redis options are only stored while parsing; ResolveRedisSecrets acts on them after the
    // limits have passed.
    app.add_option("--cluster", config.cluster.redisUrl,
                   "Join a cluster whose directory is this Redis "
                   "(redis[s]://[USER:PASSWORD@]HOST:PORT[/DB]; rediss:// is TLS)");
    app.add_option("--cluster-password-file", config.cluster.redisPasswordFile,
                   "With --cluster: read Redis's password from this file (else from the service "
                   "credential redis-password, then $" REDIS_PASSWORD_VARIABLE ", then the URL)");
    app.add_option("--cluster-ca", config.cluster.redisSecrets.caFile,
                   "With a rediss:// cluster: the CA certificate (PEM) Redis's certificate is "
                   "checked against (default: the system's)");
    app.add_option("--public-url", config.cluster.publicUrl,
                   "With --cluster: the address other nodes send clients to "
                   "(ws://THIS-NODE:PORT/rooms; by default where it listens)");

    try {
        // --help and --version also arrive as a ParseError; exit prints the text or the message
        // and gives the code, 0 for those two.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    // Comes before the checks, so the file can be printed even when a limit would be refused. It
    // shows the defaults recorded by capture_default_str, not values given on this command line.
    if (printConfig) {
        std::fputs(CommentedConfig(app).c_str(), stdout);
        return 0;
    }
    // The lower bounds on the heartbeat and connect timeouts keep them above zero once converted
    // to whole milliseconds: the shortest heartbeat, 0.2 s, becomes 200 ms.
    if (heartbeat < 0.2 || idle < 1 || connectTimeoutFull < 0.1 ||
        connectTimeout < connectTimeoutFull || l.messagesPerSecond <= 0 || l.messageBurst < 1 ||
        l.maxStrikes < 1 || l.maxPendingPerAddress < 1 || rejoinGrace < 0 || l.rejoinBacklog < 1 ||
        l.maxConnectionsPerAddress < 1 || l.heldRoomShare < 0 || l.heldRoomShare > 1 ||
        l.httpPerSecond <= 0 || l.httpBurst < 1 || l.httpAddressPerSecond <= 0 ||
        l.httpAddressBurst < 1) {
        std::fprintf(stderr, "tarabel515-server: a time or rate limit is too small\n");
        return 2;
    }
    std::vector<Address> trustedList;
    for (const std::string& t : trusted) {
        // Parsed into an address here, so a typo stops the start rather than leaving an entry that
        // matches nothing.
        auto a = ParseAddress(t);
        if (!a) {
            std::fprintf(stderr, "tarabel515-server: --trusted-address: not an address: %s\n",
                         t.c_str());
            return 2;
        }
        trustedList.push_back(*a);
    }
    l.trusted = TrustedAddresses(std::move(trustedList));
    // This may read a file and remove the password variable from the environment, so a second call
    // would not find the variable there.
    if (std::string error; !ResolveRedisSecrets(config.cluster, error)) {
        std::fprintf(stderr, "tarabel515-server: %s\n", error.c_str());
        return 2;
    }
    if (std::string error; !services::CheckServicesOptions(config.services, error)) {
        std::fprintf(stderr, "tarabel515-server: %s\n", error.c_str());
        return 2;
    }
    // The cast drops what is left below a millisecond: 2.5 s becomes 2500 ms, while a
    // --rejoin-grace of 0.0009 s becomes 0, the same as none.
    l.heartbeat = std::chrono::milliseconds(static_cast<long>(heartbeat * 1000));
    l.idleTimeout = std::chrono::seconds(idle);
    l.connectTimeout = std::chrono::milliseconds(static_cast<long>(connectTimeout * 1000));
    l.connectTimeoutFull = std::chrono::milliseconds(static_cast<long>(connectTimeoutFull * 1000));
    l.rejoinGrace = std::chrono::milliseconds(static_cast<long>(rejoinGrace * 1000));
    // Not 0, which already tells the caller to exit successfully.
    return -1;
}

}  // namespace roomserver
