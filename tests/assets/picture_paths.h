// Every named picture the game loads besides the 120 card faces, by resource path.
// A path names a file under assets/ with .svg (or .png) added.
#pragma once

#include <array>
#include <string_view>

// Feeds the picture test, which walks the array, resolves each path to an SVG or, failing that, a
// PNG, and fails if the picture won't load or at most 2% of its pixels show. A rename in the
// assets folder therefore needs the same change here. The size is written out and must move with
// the entries: with 160 in place, a 161st would not compile, while removing one without lowering
// the size leaves an empty view at the end, which the test would look up as a file called just
// ".svg" or ".png". Order carries no meaning, so entries stay grouped by folder.
inline constexpr std::array<std::string_view, 160> kNamedPictures = {
    // CardSprites
    "CardSprites/CardBackStyle/CardBack", "CardSprites/CardBackStyle/CardBackAmber",
    "CardSprites/CardBackStyle/CardBackTeal", "CardSprites/CardParts/Enabled",
    "CardSprites/CardParts/Gloss", "CardSprites/CardParts/Shadow",
    "CardSprites/CardParts/TrashTint",
    // Chat
    "Chat/ButtonClose", "Chat/ChatPanel", "Chat/EMOJI_ANGRY", "Chat/EMOJI_CLAPPING",
    "Chat/EMOJI_CROWN", "Chat/EMOJI_FIRE", "Chat/EMOJI_HAPPY", "Chat/EMOJI_HEART",
    "Chat/EMOJI_LAUGHING", "Chat/EMOJI_SAD", "Chat/EMOJI_SURPRISED", "Chat/EMOJI_THINKING",
    "Chat/EMOJI_THUMBSUP", "Chat/EMOJI_WAVING", "Chat/EmojiButton", "Chat/PhraseButton",
    "Chat/SpeechBubble",
    // Menus
    "Menus/AboutPage", "Menus/Blocker", "Menus/ButtonAbout", "Menus/ButtonClose",
    "Menus/ButtonEmail", "Menus/ButtonExit", "Menus/ButtonHelp", "Menus/ButtonLeaderboard",
    "Menus/ButtonMiscMenu", "Menus/ButtonPlay", "Menus/ButtonRate", "Menus/ButtonSettings",
    "Menus/ButtonShare", "Menus/ButtonStore", "Menus/DialogBox", "Menus/DialogButtonCancel",
    "Menus/DialogButtonOk", "Menus/LanguageBar", "Menus/LanguageSelectedFrame", "Menus/Language_de",
    "Menus/Language_en", "Menus/Language_es", "Menus/Language_fr", "Menus/Language_it",
    "Menus/Language_ja", "Menus/Language_pt", "Menus/Language_ru", "Menus/Language_zh",
    "Menus/SettingsPanel", "Menus/StopSign", "Menus/TileDeal8Off", "Menus/TileDeal8On",
    "Menus/TileDeckEnglish", "Menus/TileDeckLegacy", "Menus/TileDeckSpanish",
    "Menus/TileFullScreenOff", "Menus/TileFullScreenOn", "Menus/TileGlowOff", "Menus/TileGlowOn",
    "Menus/TilePaceFast", "Menus/TilePaceNormal", "Menus/TileSoundsLoud", "Menus/TileSoundsOff",
    "Menus/TileSoundsOn", "Menus/TileSoundsQuiet", "Menus/TileTableBlue", "Menus/TileTableGreen",
    "Menus/TileTableRed",
    // Online
    "Online/ButtonExit", "Online/ButtonKey", "Online/ButtonLock", "Online/ButtonPlayLocal",
    "Online/ButtonPlayOnline", "Online/ButtonRandom", "Online/CodeField", "Online/Key0",
    "Online/Key1", "Online/Key2", "Online/Key3", "Online/Key4", "Online/Key5", "Online/Key6",
    "Online/Key7", "Online/Key8", "Online/Key9", "Online/KeyBackspace", "Online/KeypadPanel",
    "Online/MakersBadge", "Online/PlayerSwordLocal", "Online/PlayerSwordRemote", "Online/Spinner",
    "Online/StatusLight",
    // Particles
    "Particles/ParticleBastos", "Particles/ParticleClubs", "Particles/ParticleCopas",
    "Particles/ParticleCorona", "Particles/ParticleDiamonds", "Particles/ParticleEspadas",
    "Particles/ParticleHearts", "Particles/ParticleOros", "Particles/ParticleSpades",
    "Particles/ParticleSpark",
    // PlayScreen
    "PlayScreen/ButtonChat", "PlayScreen/ButtonExit", "PlayScreen/ButtonNo",
    "PlayScreen/ButtonReject", "PlayScreen/ButtonSortEnemy", "PlayScreen/ButtonSortPlayer",
    "PlayScreen/ButtonUndo", "PlayScreen/ButtonYes", "PlayScreen/Coin", "PlayScreen/ExitRing",
    "PlayScreen/GoodGameBubble", "PlayScreen/HandDown", "PlayScreen/HandUp",
    "PlayScreen/HumanHandOnlineDummy", "PlayScreen/HumanHandSprite", "PlayScreen/HumanHandUp",
    "PlayScreen/PileCounterCapsule", "PlayScreen/PileRing", "PlayScreen/PixelatedArrow",
    "PlayScreen/PixelatedHandSprite", "PlayScreen/PopUpReject", "PlayScreen/PopUpUndo",
    "PlayScreen/RematchDialog", "PlayScreen/ResultBoard", "PlayScreen/SmoothArrow",
    "PlayScreen/Spinner", "PlayScreen/SwapArrowDown", "PlayScreen/SwapArrowUp",
    "PlayScreen/SwordEnemy", "PlayScreen/SwordPlayer",
    // Splash
    "Splash/AppStore", "Splash/Coin", "Splash/GoogleStore", "Splash/Logo",
    "Splash/NewVersionNotice", "Splash/Ribbon", "Splash/TimeOutBar",
    // Table
    "Table/CoinCenter", "Table/IconHand", "Table/IconMeld", "Table/IconStock", "Table/IconSwap",
    "Table/IconTrash", "Table/KeyHighlight", "Table/MeldFlash", "Table/PlaceGlow",
    "Table/SlotFrame", "Table/SlotFrameHand",
    "Table/SlotFrameMeld", "Table/SpadeCenter", "Table/TableBlue", "Table/TableGreen",
    "Table/TableRed",
    // Share picture
    "shareTarabel515",
};
