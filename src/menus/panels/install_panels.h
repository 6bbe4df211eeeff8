#pragma once
// Gives the secondary menu its three panels: fills the menus' panel hooks with makers of the
// settings, about and how-to-play panels. A language chosen on the settings panel reloads the
// secondary menu, so that every text on it is looked up again, and the settings panel opens
// again there in the new language.
class Menus;
class PlayContext;

void InstallPanels(PlayContext& game, Menus& menus);
