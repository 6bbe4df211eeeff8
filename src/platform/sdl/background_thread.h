#pragma once
// Threads that work ahead of need (pictures rasterised, texts rendered) run behind the frame
// loop: waking one must never take the processor from the thread drawing the frame, which
// on a busy machine cost frames ten milliseconds while they handed out a picture.
namespace platform {

// Marks the calling thread as background work (on Linux a batch thread a little niced, so
// the scheduler neither preempts for its wake-ups nor favours it). Elsewhere nothing.
void MarkBackgroundThread();

}  // namespace platform
