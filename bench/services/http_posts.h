#pragma once
// Score posts over HTTP to a tarabel515-server process pinned to one core, its boards in
// SQLite as a single server keeps them, or in a redis-server of their own as a cluster does.

namespace bench {

// `clients` threads, each its own signed-in player on a kept-alive connection, post `posts`
// scores in all. Prints posts per second and the per-post latency; false on any failure.
// `redisCpu` -1: SQLite; else the core redis-server runs on.
bool BenchHttpPosts(int posts, int clients, int serverCpu, int redisCpu);

}  // namespace bench
