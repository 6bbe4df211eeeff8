/*
 * Holds the plain span painter and picks which painter runs. Names, processor support and the
 * environment override meet in ChooseRasterKernel, whose result SpanPainterOf turns into a
 * function.
 */
#include "platform/sdl/raster_kernel.h"

#include <cstdlib>

namespace platform {

namespace raster {

void PaintSpanScalar(const SpanPaint& p, uint32_t* dst, int n, int32_t u, int32_t v) {
    // Local copies: stores to the pixels could otherwise alias them and force a reload each
    // pixel.
    const Texels t = p.texels;
    const int32_t du = p.du, dv = p.dv;
    const uint32_t factor[4] = {p.factor[0], p.factor[1], p.factor[2], p.factor[3]};
    // Cheapest case first: an opaque plain colour overwrites the pixels without reading them, and
    // an untinted texture skips Tint.
    if (!p.texture) {
        if (p.factor[3] == 255) {
            std::fill_n(dst, n, p.solid);
        } else {
            for (int i = 0; i < n; ++i) Blend(dst[i], p.solid);
        }
    } else if (p.plainTint) {
        for (int i = 0; i < n; ++i, u += du, v += dv) Blend(dst[i], Bilinear(t, u, v));
    } else {
        for (int i = 0; i < n; ++i, u += du, v += dv) {
            Blend(dst[i], Tint(Bilinear(t, u, v), factor));
        }
    }
}

}  // namespace raster

const char* Name(RasterKernel kernel) {
    switch (kernel) {
        case RasterKernel::Grid:
            return "grid";
        case RasterKernel::Scalar:
            return "scalar";
        case RasterKernel::Avx2:
            return "avx2";
        case RasterKernel::Avx512:
            return "avx512";
    }
    return "?";
}

// Compares with Name exactly, so "AVX2" finds nothing. A new kernel must join this list as well as
// the switch in Name.
std::optional<RasterKernel> RasterKernelNamed(const std::string& name) {
    for (RasterKernel k :
         {RasterKernel::Grid, RasterKernel::Scalar, RasterKernel::Avx2, RasterKernel::Avx512}) {
        if (name == Name(k)) return k;
    }
    return std::nullopt;
}

bool KernelRuns(RasterKernel kernel) {
#if defined(__x86_64__)
    switch (kernel) {
        case RasterKernel::Avx2:
            return __builtin_cpu_supports("avx2");
        case RasterKernel::Avx512:
            // Both feature sets are required; a processor with avx512f alone falls back to another
            // kernel.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
        default:
            return true;
    }
#else
    return kernel == RasterKernel::Grid || kernel == RasterKernel::Scalar;
#endif
}

RasterKernel ChooseRasterKernel() {
    if (const char* forced = std::getenv("TARABEL_RASTER_KERNEL")) {
        const auto k = RasterKernelNamed(forced);
        // An unknown name or a kernel this processor lacks falls through to the automatic choice.
        // Grid is reached only by name, as the list below leaves it out.
        if (k && KernelRuns(*k)) return *k;
    }
    for (RasterKernel k : {RasterKernel::Avx512, RasterKernel::Avx2}) {
        if (KernelRuns(k)) return k;
    }
    return RasterKernel::Scalar;
}

// Does not ask the processor: check KernelRuns before painting with an AVX kernel.
raster::SpanPainter SpanPainterOf(RasterKernel kernel) {
#if defined(__x86_64__)
    if (kernel == RasterKernel::Avx2) return raster::PaintSpanAvx2;
    if (kernel == RasterKernel::Avx512) return raster::PaintSpanAvx512;
#endif
    return raster::PaintSpanScalar;
}

}  // namespace platform
