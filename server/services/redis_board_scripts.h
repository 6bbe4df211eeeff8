#pragma once
// The boards' Lua scripts: Redis runs each one whole before any other command, so a sign-in
// never makes two players of one secret and a post never lands on a player changed under it.
//
// Keys (see redis_store.cpp): a hash a player, "t515:svc:player:<sha-256 hex>", holding id,
// member, name, credit, credit_at, created_at; the sorted sets "t515:svc:board:wins|losses|ties"
// of member -> score; the hash "t515:svc:names" of member -> name for the top lists; the counter
// "t515:svc:next_id". A member is 10^15 - id in fifteen digits, so that among equal scores the
// reverse order of a sorted set lists the earlier player first.

namespace services::redis_scripts {

// KEYS: player, names, next id, wins, losses, ties. ARGV: "1" to set the name, the name, the
// credit of a new player. Returns id, name and the three scores.
inline constexpr const char* kSignIn = R"lua(
local id = redis.call('HGET', KEYS[1], 'id')
local member
if not id then
  id = tostring(redis.call('INCR', KEYS[3]))
  member = string.format('%015d', 1000000000000000 - tonumber(id))
  local name = ARGV[2]
  if ARGV[1] ~= '1' then name = 'Player ' .. id end
  local t = redis.call('TIME')
  local now = t[1] .. '.' .. string.format('%06d', tonumber(t[2]))
  redis.call('HSET', KEYS[1], 'id', id, 'member', member, 'name', name, 'credit', ARGV[3],
             'credit_at', now, 'created_at', now)
  redis.call('HSET', KEYS[2], member, name)
  for i = 4, 6 do redis.call('ZADD', KEYS[i], 0, member) end
else
  member = redis.call('HGET', KEYS[1], 'member')
  if ARGV[1] == '1' then
    redis.call('HSET', KEYS[1], 'name', ARGV[2])
    redis.call('HSET', KEYS[2], member, ARGV[2])
  end
end
local out = {id, redis.call('HGET', KEYS[1], 'name')}
for i = 4, 6 do out[#out + 1] = redis.call('ZSCORE', KEYS[i], member) or '0' end
return out
)lua";

// What a post's decision needs. KEYS: player, board. Returns nil for an unknown player, else
// member, id, name, score, credit, credit_at and Redis's clock (seconds, microseconds), the one
// clock every node shares.
inline constexpr const char* kReadForPost = R"lua(
local p = redis.call('HMGET', KEYS[1], 'member', 'id', 'name', 'credit', 'credit_at')
if not p[1] then return false end
local t = redis.call('TIME')
return {p[1], p[2], p[3], redis.call('ZSCORE', KEYS[2], p[1]) or '0', p[4], p[5], t[1], t[2]}
)lua";

// Stores an accepted post only if the player is still as it was read (else nil: read again).
// KEYS: player, board. ARGV: member, score, credit, credit_at as read; the new score, credit
// and credit_at. Returns the player's new rank.
inline constexpr const char* kApplyPost = R"lua(
local p = redis.call('HMGET', KEYS[1], 'credit', 'credit_at')
local s = redis.call('ZSCORE', KEYS[2], ARGV[1]) or '0'
if p[1] ~= ARGV[3] or p[2] ~= ARGV[4] or s ~= ARGV[2] then return false end
redis.call('ZADD', KEYS[2], ARGV[5], ARGV[1])
redis.call('HSET', KEYS[1], 'credit', ARGV[6], 'credit_at', ARGV[7])
return redis.call('ZCOUNT', KEYS[2], '(' .. ARGV[5], '+inf') + 1
)lua";

// KEYS: player, board. Returns nil for an unknown player, else id, name, score, rank: one more
// than the players with a higher score, so equal scores share a rank.
inline constexpr const char* kPlayerRow = R"lua(
local p = redis.call('HMGET', KEYS[1], 'member', 'id', 'name')
if not p[1] then return false end
local s = redis.call('ZSCORE', KEYS[2], p[1]) or '0'
return {p[2], p[3], s, redis.call('ZCOUNT', KEYS[2], '(' .. s, '+inf') + 1}
)lua";

// KEYS: board, names. ARGV: count. Returns member, name, score for each row, highest first.
inline constexpr const char* kTop = R"lua(
local m = redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1, 'WITHSCORES')
local out = {}
for i = 1, #m, 2 do
  out[#out + 1] = m[i]
  out[#out + 1] = redis.call('HGET', KEYS[2], m[i]) or ''
  out[#out + 1] = m[i + 1]
end
return out
)lua";

}  // namespace services::redis_scripts
