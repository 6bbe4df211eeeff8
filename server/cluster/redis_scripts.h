#pragma once
// The directory's Lua scripts. Redis runs each one whole, with nothing in between, which is
// what settles every race between nodes: two nodes that want the last seat of a room, or two
// random joins that should meet, are answered one after the other. Times come from Redis's own
// clock, so the nodes' clocks need not agree.
//
// Keys (built in redis_keys.h): room:R:NAME a hash (node, url, open, visible, players, max,
// props, order); lobby:R:L and wait:R:L sorted sets of names by creation (every room, and the
// open, visible rooms with a free seat); resv:R:NAME the seats kept for redirected clients,
// by expiry; node:ID a node's heartbeat.

namespace roomserver::cluster::scripts {

// Writes a room's entry. KEYS room, lobby, wait; ARGV node, url, node prefix, open, visible,
// players, max, props, name, "create" or "update". 0 when a live node holds that name.
inline constexpr const char* kPublish = R"LUA(
local owner = redis.call('HGET', KEYS[1], 'node')
if owner and owner ~= ARGV[1] and redis.call('EXISTS', ARGV[3] .. owner) == 1 then return 0 end
local order = redis.call('HGET', KEYS[1], 'order')
if owner ~= ARGV[1] or not order then
  local t = redis.call('TIME')
  order = t[1] .. string.rep('0', 6 - #t[2]) .. t[2]
end
redis.call('HSET', KEYS[1], 'node', ARGV[1], 'url', ARGV[2], 'open', ARGV[4], 'visible', ARGV[5],
           'players', ARGV[6], 'max', ARGV[7], 'props', ARGV[8], 'order', order)
redis.call('ZADD', KEYS[2], order, ARGV[9])
if ARGV[4] == '1' and ARGV[5] == '1' and tonumber(ARGV[6]) < tonumber(ARGV[7]) then
  redis.call('ZADD', KEYS[3], order, ARGV[9])
else
  redis.call('ZREM', KEYS[3], ARGV[9])
end
return 1
)LUA";

// KEYS room, lobby, wait, resv; ARGV node, name.
inline constexpr const char* kRemove = R"LUA(
if redis.call('HGET', KEYS[1], 'node') ~= ARGV[1] then return 0 end
redis.call('DEL', KEYS[1], KEYS[4])
redis.call('ZREM', KEYS[2], ARGV[2])
redis.call('ZREM', KEYS[3], ARGV[2])
return 1
)LUA";

// A page of entries, oldest first; entries of dead nodes are dropped on the way. KEYS lobby or
// wait; ARGV room prefix, node prefix, start, count. Answers {names read, dropped, then per
// live entry: name, node, url, open, visible, players, max, props}.
inline constexpr const char* kFetch = R"LUA(
local start = tonumber(ARGV[3])
local names = redis.call('ZRANGE', KEYS[1], start, start + tonumber(ARGV[4]) - 1)
local out = {#names, 0}
local alive = {}
local dropped = 0
for _, n in ipairs(names) do
  local h = redis.call('HMGET', ARGV[1] .. n, 'node', 'url', 'open', 'visible', 'players', 'max', 'props')
  local live = false
  if h[1] then
    live = alive[h[1]]
    if live == nil then
      live = redis.call('EXISTS', ARGV[2] .. h[1]) == 1
      alive[h[1]] = live
    end
  end
  if live then
    table.insert(out, n)
    for i = 1, 7 do table.insert(out, h[i] or '') end
  else
    redis.call('ZREM', KEYS[1], n)
    if h[1] then redis.call('DEL', ARGV[1] .. n) end
    dropped = dropped + 1
  end
end
out[2] = dropped
return out
)LUA";

// Takes a seat: on the asking node's own room it counts a player at once, on another node's
// it keeps the seat for a redirected client until it comes or the time runs out. Which node
// holds the room is read here, never guessed by the node: a room this node has just entered
// may not be made on its loop yet. KEYS room, resv; ARGV node prefix, token, milliseconds,
// own node. Answers {"ok", node, url} or {reason}.
inline constexpr const char* kClaim = R"LUA(
local h = redis.call('HMGET', KEYS[1], 'node', 'url', 'open', 'players', 'max')
if not h[1] or redis.call('EXISTS', ARGV[1] .. h[1]) == 0 then return {'not_found'} end
if h[3] ~= '1' then return {'closed'} end
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
redis.call('ZREMRANGEBYSCORE', KEYS[2], '-inf', now)
if tonumber(h[4]) + redis.call('ZCARD', KEYS[2]) >= tonumber(h[5]) then return {'full'} end
if h[1] == ARGV[4] then
  redis.call('HINCRBY', KEYS[1], 'players', 1)
else
  redis.call('ZADD', KEYS[2], now + tonumber(ARGV[3]), ARGV[2])
  redis.call('PEXPIRE', KEYS[2], 2 * tonumber(ARGV[3]))
end
return {'ok', h[1], h[2]}
)LUA";

// A random join without a filter, in one call: the oldest open room with a free seat, taken
// at once, or else a new room of this node, entered in the lobby and among the waiting rooms
// before the script ends. Nothing runs in between, so of two random joins on any nodes the
// later one always sees the room the earlier one took or made: they cannot both end alone.
// KEYS wait, lobby, the new room; ARGV room prefix, seats prefix, node prefix, own node, token,
// milliseconds, most rooms to look at, new room's name, own url, its max players, its props.
// Answers {"ok", name, node, url, rooms looked at}, {"made", name, looked} or {"none", looked}
// (the new room's name is held by a live node).
inline constexpr const char* kRandomSeat = R"LUA(
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local names = redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[7]) - 1)
local alive = {}
for i, n in ipairs(names) do
  local h = redis.call('HMGET', ARGV[1] .. n, 'node', 'url', 'open', 'players', 'max', 'visible')
  local live = false
  if h[1] then
    live = alive[h[1]]
    if live == nil then
      live = redis.call('EXISTS', ARGV[3] .. h[1]) == 1
      alive[h[1]] = live
    end
  end
  if not live then
    redis.call('ZREM', KEYS[1], n)
    if h[1] then redis.call('DEL', ARGV[1] .. n) end
  elseif h[3] == '1' and h[6] == '1' then
    local seats = ARGV[2] .. n
    redis.call('ZREMRANGEBYSCORE', seats, '-inf', now)
    if tonumber(h[4]) + redis.call('ZCARD', seats) < tonumber(h[5]) then
      if h[1] == ARGV[4] then
        redis.call('HINCRBY', ARGV[1] .. n, 'players', 1)
      else
        redis.call('ZADD', seats, now + tonumber(ARGV[6]), ARGV[5])
        redis.call('PEXPIRE', seats, 2 * tonumber(ARGV[6]))
      end
      return {'ok', n, h[1], h[2], i}
    end
  end
end
local owner = redis.call('HGET', KEYS[3], 'node')
if owner and redis.call('EXISTS', ARGV[3] .. owner) == 1 then return {'none', #names} end
local order = t[1] .. string.rep('0', 6 - #t[2]) .. t[2]
redis.call('HSET', KEYS[3], 'node', ARGV[4], 'url', ARGV[9], 'open', '1', 'visible', '1',
           'players', '1', 'max', ARGV[10], 'props', ARGV[11], 'order', order)
redis.call('ZADD', KEYS[2], order, ARGV[8])
redis.call('ZADD', KEYS[1], order, ARGV[8])
return {'made', ARGV[8], #names}
)LUA";

// Redeems a seat kept on this node's room. KEYS room, resv; ARGV token, own node. 1 when it
// was still kept.
inline constexpr const char* kRedeem = R"LUA(
if redis.call('HGET', KEYS[1], 'node') ~= ARGV[2] then return 0 end
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local until_ = redis.call('ZSCORE', KEYS[2], ARGV[1])
if not until_ or tonumber(until_) < now then return 0 end
redis.call('ZREM', KEYS[2], ARGV[1])
redis.call('HINCRBY', KEYS[1], 'players', 1)
return 1
)LUA";

}  // namespace roomserver::cluster::scripts
