"""Loads every recipe module so the registry is complete, in id order."""
import recipes_cards  # noqa: F401  (registers on import)
import recipes_deck  # noqa: F401
import recipes_fx  # noqa: F401
import recipes_music  # noqa: F401
from registry import CLIPS

# The game's sound ids, in value order; a clip's file is named after its id.
AUDIO_IDS = [
    "DorvoKnocks", "Alert", "Break", "ButtonPush", "CardFlips", "CardFromSwap",
    "CardInHandFlip", "StartMeld", "CardLocks", "CardPile", "CardSlice",
    "CardSliceShort", "CardToCenter", "CardToHand", "DeckCollection", "DeckDrop1",
    "DeckDrop2", "DeckDrop3", "DeckShuffle1", "DeckShuffle2", "DeckSpread",
    "HarpDown", "HarpUp", "NoWin", "PopLevel1", "PopLevel2", "PopLevel3",
    "PumPumPum", "Serving16Cards", "SplashMelody", "WhistleOut", "YouWin",
    "SwordSlash", "SwordsCross", "Reflect", "ZIncomingMessage", "ZSendMessage",
    "ZSoftPop",
]

missing = sorted(set(AUDIO_IDS) - set(CLIPS))
extra = sorted(set(CLIPS) - set(AUDIO_IDS))
if missing or extra:
    raise SystemExit(f"recipes out of step with the sound ids: missing {missing}, extra {extra}")
