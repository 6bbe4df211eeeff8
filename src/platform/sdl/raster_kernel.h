#pragma once
// Which code paints the software frames. `Grid` is the first rasteriser: quads far to near,
// skipping the 32 x 16 tiles a nearer opaque quad hides, one pixel at a time; it stays as the
// measure the others are checked and timed against. The others draw each row near to far,
// keeping the exact spans nearer opaque pixels cover, and differ in how many pixels they
// filter at once. All give the same bytes.
#include <optional>
#include <string>

#include "platform/sdl/texel_filter.h"

namespace platform {

enum class RasterKernel { Grid, Scalar, Avx2, Avx512 };

// "grid", "scalar", "avx2", "avx512".
const char* Name(RasterKernel kernel);
std::optional<RasterKernel> RasterKernelNamed(const std::string& name);
// True when this processor runs the kernel.
bool KernelRuns(RasterKernel kernel);
// The fastest kernel this processor runs, or the one TARABEL_RASTER_KERNEL names (tests and
// benchmarks force each that way); a named kernel the processor lacks gives the fastest.
RasterKernel ChooseRasterKernel();
// The span painter of a near-to-far kernel (Grid paints with the scalar one).
raster::SpanPainter SpanPainterOf(RasterKernel kernel);

}  // namespace platform
