"""How loud a clip sounds: a K-weighted short-window loudness, in LUFS.

The K weighting (a high shelf near 1.5 kHz and a low cut near 38 Hz) follows how the ear
weighs frequencies; the loudest 100 ms window stands for the clip, since these clips are
short bursts heard at once rather than programme measured over minutes. Mastering uses it
to match clips to each other and the check prints it.
"""
import math

SR = 44100
WINDOW, HOP = 0.100, 0.010


def _biquad(x, b, a):
    b0, b1, b2 = (v / a[0] for v in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    y = []
    x1 = x2 = y1 = y2 = 0.0
    for s in x:
        out = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, s, y1, out
        y.append(out)
    return y


def k_weighted(x, sr=SR):
    gain, q, fc = 4.0, 1 / math.sqrt(2), 1500.0
    a_ = 10 ** (gain / 40)
    w0 = 2 * math.pi * fc / sr
    alpha, cw, ra = math.sin(w0) / (2 * q), math.cos(w0), math.sqrt(a_)
    shelf_b = (a_ * ((a_ + 1) + (a_ - 1) * cw + 2 * ra * alpha), -2 * a_ * ((a_ - 1) + (a_ + 1) * cw),
               a_ * ((a_ + 1) + (a_ - 1) * cw - 2 * ra * alpha))
    shelf_a = ((a_ + 1) - (a_ - 1) * cw + 2 * ra * alpha, 2 * ((a_ - 1) - (a_ + 1) * cw),
               (a_ + 1) - (a_ - 1) * cw - 2 * ra * alpha)
    w0 = 2 * math.pi * 38.0 / sr
    alpha, cw = math.sin(w0) / (2 * 0.5), math.cos(w0)
    hp_b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
    hp_a = (1 + alpha, -2 * cw, 1 - alpha)
    return _biquad(_biquad(x, shelf_b, shelf_a), hp_b, hp_a)


def loudness(x, sr=SR):
    """The loudest 100 ms window of the K-weighted clip, in LUFS (full scale = 1.0)."""
    k = k_weighted(x, sr)
    n, hop = max(1, int(WINDOW * sr)), max(1, int(HOP * sr))
    squares = [s * s for s in k]
    best = 0.0
    if len(squares) <= n:
        best = sum(squares) / n
    else:
        run = sum(squares[:n])
        best = run
        for start in range(hop, len(squares) - n + 1, hop):
            run = sum(squares[start:start + n])
            best = max(best, run)
        best /= n
    return -0.691 + 10 * math.log10(max(best, 1e-12))
