#pragma once
// Developer and test switches given on the command line.
struct GameOptions {
    bool hotseat = false;        // the local user moves the opponent's cards too (EnemyIsAI off)
    bool autoplay = false;       // the computer plays the local player's side too
    bool play = false;           // the main menu opens the play scene at once
    bool resetSettings = false;  // RESET_SETTINGS: wipe the stored preferences at start
    bool printSettings = false;  // PRINT_SETTINGS: log every setting at start
    // With a window the expert computer's answer is looked for once a frame, so no frame
    // waits for its search; headless games wait for it, so a seed replays the same game.
    bool thinkingPolls = false;
};
