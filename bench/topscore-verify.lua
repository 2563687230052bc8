-- wrk script: submissions of distinct games' entries, each followed
-- (VERIFY=1) by the upload of that entry's own game, or (VERIFY=0) alone.
-- The games come from GAMES, a list written by verify_bench --write-games:
-- one line "FILE NAME SCORE PLAYGROUND PLAYERS TICKS" each. Run it with one
-- connection per thread (as many threads as connections, WRK_THREADS): an
-- entry's answer names no game, so a thread knows whose id it got only by
-- having one request in flight. The threads take every WRK_THREADS-th game,
-- so no two submit the same one. A thread that has used all its games starts on them again: their
-- uploads are then refused (409, one game proves one entry), and the count of
-- games used again says so.
-- Uploads answered "verified" are counted; every other answer that carries
-- no entry is counted by its status, so a refusal that should not happen
-- shows. A refused upload is not sent again.
local verify = os.getenv("VERIFY") == "1"
local threadCount = tonumber(os.getenv("WRK_THREADS") or "1")
local uploadHeaders = {["Content-Type"] = "application/octet-stream"}
local games = {}
local nextGame = 1
-- The game whose entry is in flight, or whose entry's upload is to go next.
local current = nil
local uploadNext = nil
stored = 0
verified = 0
reused = 0
statuses = ""
local refused = {}
local threads = {}

function setup(thread)
    thread:set("id", #threads + 1)
    table.insert(threads, thread)
end

function init(args)
    local line = 0
    for text in io.lines(os.getenv("GAMES")) do
        line = line + 1
        if (line - 1) % threadCount == id - 1 then
            local file, name, score, playground, players = text:match("^(%S+) (%S+) (%d+) (%d+) (%d+)")
            local game = {
                entry = string.format(
                    "/glidex/cz/glidex.asp?name=%s&email=%s%%40example.cz&score=%s&playground=%s&usersnr=%s",
                    name, name, score, playground, players),
            }
            if verify then
                local f = assert(io.open(file, "rb"))
                game.replay = f:read("*a")
                f:close()
            end
            table.insert(games, game)
        end
    end
    assert(#games > 0, "no games for thread " .. id)
end

function request()
    if uploadNext then
        local upload = uploadNext
        uploadNext = nil
        current = nil
        return wrk.format("POST", "/glidex/verify?" .. upload.query, uploadHeaders, upload.replay)
    end
    if nextGame > #games then
        nextGame = 1
    end
    local game = games[nextGame]
    if game.used then
        reused = reused + 1
    end
    game.used = true
    nextGame = nextGame + 1
    current = game
    return wrk.format("GET", game.entry)
end

function response(status, headers, body)
    local entryId = headers["X-Glidex-Entry-Id"]
    if entryId then
        stored = stored + 1
        if verify and current then
            uploadNext = {
                query = "id=" .. entryId .. "&token=" .. headers["X-Glidex-Entry-Token"],
                replay = current.replay,
            }
        end
    elseif status == 200 and body == "verified\n" then
        verified = verified + 1
    else
        refused[status] = (refused[status] or 0) + 1
        local parts = {}
        for code, count in pairs(refused) do
            table.insert(parts, string.format("%dx%d", code, count))
        end
        table.sort(parts)
        statuses = table.concat(parts, ",")
    end
end

function done(summary, latency, requests)
    local s, v, r = 0, 0, 0
    local byStatus = {}
    for _, thread in ipairs(threads) do
        s = s + thread:get("stored")
        v = v + thread:get("verified")
        r = r + thread:get("reused")
        for code, count in string.gmatch(thread:get("statuses"), "(%d+)x(%d+)") do
            byStatus[code] = (byStatus[code] or 0) + tonumber(count)
        end
    end
    local parts = {}
    for code, count in pairs(byStatus) do
        table.insert(parts, string.format("%s x%d", code, count))
    end
    table.sort(parts)
    io.write(string.format("entries stored: %d verified: %d games-used-again: %d other-answers: %s\n", s, v, r,
        #parts > 0 and table.concat(parts, ", ") or "none"))
end
