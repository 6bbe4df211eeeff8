#pragma once
// Lobbies group the rooms a room list or a random join looks at. A lobby is named by its name
// and its type together; the default lobby has an empty name.
#include <string>

namespace platform::room {

enum class LobbyType { Default, Sql };

struct Lobby {
    std::string name;
    LobbyType type = LobbyType::Default;
    bool operator==(const Lobby& other) const = default;
    auto operator<=>(const Lobby& other) const = default;
};

const char* LobbyTypeName(LobbyType type);  // "default" or "sql", as on the wire

}  // namespace platform::room
