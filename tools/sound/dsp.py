"""Signal basics: buffers are plain lists of floats at 44.1 kHz, full scale = 1.0.

Everything here is deterministic; randomness only ever comes from a
random.Random passed in by the caller, so a clip seeded the same way always
renders to the same samples.
"""
import math

SR = 44100


def n_samples(seconds):
    return max(0, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def mix(dst, src, at=0.0, gain=1.0):
    """Adds src into dst starting at `at` seconds, growing dst as needed."""
    start = n_samples(at)
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * gain
    return dst


def scale(x, gain):
    return [s * gain for s in x]


def multiply(x, env):
    return [a * b for a, b in zip(x, env)]


def peak(x):
    return max((abs(s) for s in x), default=0.0)


def db(value):
    return 10.0 ** (value / 20.0)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---------------------------------------------------------------- envelopes

def _raised_cosine(t):
    """0 -> 1 with zero slope at both ends: the shape that never clicks."""
    return 0.5 - 0.5 * math.cos(math.pi * min(1.0, max(0.0, t)))


def envelope(points, seconds=None):
    """Piecewise envelope through (time, level) points joined by S-curves.

    Smooth joins matter more than exact shapes: a corner in an envelope is
    heard as a tick on a quiet noise burst.
    """
    total = points[-1][0] if seconds is None else seconds
    out = [0.0] * n_samples(total)
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        a, b = n_samples(t0), min(len(out), n_samples(t1))
        span = max(1, b - a)
        for i in range(a, b):
            out[i] = v0 + (v1 - v0) * _raised_cosine((i - a) / span)
    last = n_samples(points[-1][0])
    for i in range(last, len(out)):
        out[i] = points[-1][1]
    return out


def hit(seconds, attack, tau, release=0.01):
    """A struck envelope: soft rise over `attack`, exponential fall with time
    constant `tau`, and a short fade to exact zero at the end."""
    n = n_samples(seconds)
    na, nr = max(1, n_samples(attack)), max(1, n_samples(release))
    out = [0.0] * n
    for i in range(n):
        t = i / SR
        v = math.exp(-max(0.0, t - attack) / tau)
        if i < na:
            v *= _raised_cosine(i / na)
        if i >= n - nr:
            v *= _raised_cosine((n - 1 - i) / nr)
        out[i] = v
    return out


def swell(seconds, attack, release):
    """Rises over `attack`, holds, falls over `release`; for slides and whooshes."""
    return envelope([(0.0, 0.0), (attack, 1.0), (seconds - release, 1.0), (seconds, 0.0)])


def fade_edges(x, fade_in, fade_out):
    n = len(x)
    ni, no = min(n, n_samples(fade_in)), min(n, n_samples(fade_out))
    for i in range(ni):
        x[i] *= _raised_cosine(i / ni)
    for i in range(no):
        x[n - 1 - i] *= _raised_cosine(i / no)
    return x


# ---------------------------------------------------------------- sources

def white(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def sine_sweep(seconds, f0, f1, curve="exp", phase=0.0):
    """A sine whose pitch glides from f0 to f1 (exponential glide by default,
    which the ear hears as an even slide)."""
    n = n_samples(seconds)
    out = [0.0] * n
    ph = phase
    for i in range(n):
        t = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
        out[i] = math.sin(ph)
        ph += 2.0 * math.pi * f / SR
    return out


def partials(seconds, freq, overtones, vibrato=(0.0, 0.0), attack=0.004):
    """Additive tone: overtones is a list of (ratio, amplitude, tau) partials, each
    dying away on its own time constant, the way real struck things do
    (upper partials first). vibrato = (rate Hz, depth in semitones)."""
    n = n_samples(seconds)
    out = [0.0] * n
    rate, depth = vibrato
    for ratio, amp, tau in overtones:
        f = freq * ratio
        if f >= SR * 0.45:
            continue
        ph = 0.0
        k = math.exp(-1.0 / (tau * SR))
        a = amp
        for i in range(n):
            out[i] += a * math.sin(ph)
            a *= k
            wob = 2.0 ** (depth / 12.0 * math.sin(2 * math.pi * rate * i / SR)) if depth else 1.0
            ph += 2.0 * math.pi * f * wob / SR
    return multiply(out, hit(seconds, attack, 1e9, _note_release(seconds)))


def _note_release(seconds):
    """Long enough that a note cut short still dies away, not stops."""
    return min(0.2, seconds * 0.3)


def fm(seconds, freq, ratio, index, index_tau, tau, attack=0.003):
    """Two-operator FM bell/brass: the modulation index decays with index_tau,
    so the tone starts bright and mellows, as a struck or blown note does."""
    n = n_samples(seconds)
    out = [0.0] * n
    env = hit(seconds, attack, tau, _note_release(seconds))
    w_c = 2.0 * math.pi * freq / SR
    w_m = w_c * ratio
    for i in range(n):
        idx = index * math.exp(-i / (index_tau * SR))
        out[i] = env[i] * math.sin(w_c * i + idx * math.sin(w_m * i))
    return out


def pluck(seconds, freq, rng, brightness=0.5, t60=0.8):
    """Karplus-Strong plucked string: a noise burst circulating in a tuned delay
    line with a gentle lowpass; sounds like a nylon string or a harp. t60 is
    how long the note takes to fade by 60 dB, the same for every pitch so
    low notes do not hang on over the tune."""
    decay = 10.0 ** (-3.0 / (t60 * freq))
    # The two-point average in the loop delays by half a sample; leave it
    # out of the line or high notes go flat.
    # Reading between the oldest sample and the next shortens the line by
    # `frac`, so the line is one sample long and read early.
    period = SR / freq - 0.5
    length = max(2, math.ceil(period))
    frac = length - period
    line = [rng.uniform(-1.0, 1.0) for _ in range(length)]
    # Soften the excitation so the pluck is not harsh.
    for _ in range(int(3 * (1.0 - brightness)) + 1):
        line = [0.5 * (line[i] + line[i - 1]) for i in range(length)]
    n = n_samples(seconds)
    out = [0.0] * n
    prev = 0.0
    pos = 0
    for i in range(n):
        cur = line[pos]
        nxt = line[(pos + 1) % length]
        s = cur + (nxt - cur) * frac
        out[i] = s
        line[pos] = decay * (0.5 * (s + prev))
        prev = s
        pos = (pos + 1) % length
    return multiply(out, hit(seconds, 0.002, 1e9, _note_release(seconds)))


# ---------------------------------------------------------------- filters

def lowpass1(x, fc):
    a = 1.0 - math.exp(-2.0 * math.pi * fc / SR)
    y, out = 0.0, [0.0] * len(x)
    for i, s in enumerate(x):
        y += a * (s - y)
        out[i] = y
    return out


def highpass1(x, fc):
    low = lowpass1(x, fc)
    return [a - b for a, b in zip(x, low)]


def svf(x, fc, q, mode="band"):
    """State-variable filter (trapezoidal, stable up to Nyquist). fc may be a
    number or a list with one cutoff per sample, which is how swishes sweep."""
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * len(x)
    fixed = not isinstance(fc, list)
    if fixed:
        g = math.tan(math.pi * min(fc, SR * 0.49) / SR)
    for i, s in enumerate(x):
        if not fixed:
            g = math.tan(math.pi * min(fc[i], SR * 0.49) / SR)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = s - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "band":
            out[i] = v1 * k  # unity gain at the centre
        elif mode == "low":
            out[i] = v2
        else:
            out[i] = s - k * v1 - v2
    return out


def glide(seconds, points):
    """A per-sample frequency curve through (time, Hz) points, for svf()."""
    return envelope(points, seconds)


def resonate(x, modes):
    """Runs an excitation through a bank of two-pole resonators, one per
    (freq, tau, amp) mode. A few short-lived modes give wood; many
    long-lived inharmonic ones give metal."""
    out = [0.0] * len(x)
    for freq, tau, amp in modes:
        if freq >= SR * 0.45:
            continue
        r = math.exp(-1.0 / (tau * SR))
        c1 = 2.0 * r * math.cos(2.0 * math.pi * freq / SR)
        c2 = -r * r
        # Scaled by sin(w) so a unit impulse rings each mode at `amp`
        # whatever its pitch; otherwise low modes would drown the rest.
        g = amp * math.sin(2.0 * math.pi * freq / SR)
        y1 = y2 = 0.0
        for i, s in enumerate(x):
            y = c1 * y1 + c2 * y2 + g * s
            out[i] += y
            y2, y1 = y1, y
    return out
