"""Where recipes sign up: one entry per clip, keyed by the clip's file name."""

CLIPS = {}


def clip(name, max_seconds=0.5, wet=None):
    """Registers a recipe. max_seconds is the longest the finished clip may
    be (the check enforces it); wet overrides the room's usual reverb level."""
    def register(fn):
        if name in CLIPS:
            raise ValueError(f"clip {name} registered twice")
        CLIPS[name] = (fn, max_seconds, wet)
        return fn
    return register
