#pragma once
// The online entry scenes: the lobby (_06_Lobby_) and the connecting screen (_07_Server_).
class Game;

void RegisterOnlineScenes(Game& game);
