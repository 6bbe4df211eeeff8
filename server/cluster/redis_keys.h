#pragma once
// The names of the directory's keys in Redis (see redis_scripts.h for what each holds). Room
// and lobby names cannot hold control characters, so the unit separator parts them safely.
#include <string>

#include "cluster/directory.h"

namespace roomserver::cluster {

struct Keys {
    static constexpr const char* kPrefix = "t515:";

    static std::string RealmTag(const RealmKey& k) {
        return k.appId + '\x1f' + k.appVersion + '\x1f';
    }
    static std::string LobbyTag(const Lobby& l) {
        return std::string(platform::room::LobbyTypeName(l.type)) + '\x1f' + l.name;
    }
    // A room of this node, among all its realms (not a Redis key).
    static std::string Own(const RealmKey& k, const std::string& name) {
        return RealmTag(k) + name;
    }
    static std::string NodePrefix() { return std::string(kPrefix) + "node:"; }
    static std::string RoomPrefix(const RealmKey& k) { return kPrefix + ("room:" + RealmTag(k)); }
    static std::string RoomKey(const RealmKey& k, const std::string& name) {
        return RoomPrefix(k) + name;
    }
    static std::string SeatsKey(const RealmKey& k, const std::string& name) {
        return kPrefix + ("resv:" + RealmTag(k)) + name;
    }
    static std::string LobbyKey(const RealmKey& k, const Lobby& l) {
        return kPrefix + ("lobby:" + RealmTag(k)) + LobbyTag(l);
    }
    static std::string WaitingKey(const RealmKey& k, const Lobby& l) {
        return kPrefix + ("wait:" + RealmTag(k)) + LobbyTag(l);
    }
};

}  // namespace roomserver::cluster
