"""Object paths and component names of the level scene that its generators share (the HUD
and its pop-ups, the player and its guns), written once here."""

HUD = "/HUD"
GUI = "InGameGUI"
HUDP = HUD + "/ingame_penel"
PLAYER = "/Player"
VIEW = PLAYER + "/aim/main_camera"
GUNS = PLAYER + "/aim/weapon_view"
