#pragma once
// Score posts over HTTP to a tarabel515-server process pinned to one core.

namespace bench {

// `clients` threads, each its own signed-in player on a kept-alive connection, post `posts`
// scores in all. Prints posts per second and the per-post latency; false on any failure.
bool BenchHttpPosts(int posts, int clients, int serverCpu);

}  // namespace bench
