-- wrk script: submissions of one game's entry, each followed (VERIFY=1) by
-- the upload of the game's replay, or (VERIFY=0) alone. An upload refused
-- with 429 (checks pending from this address) is sent again later, as a
-- client would. The replay and its entry come from the environment:
-- REPLAY_FILE, REPLAY_SCORE, REPLAY_PLAYERS, REPLAY_PLAYGROUND.
local verify = os.getenv("VERIFY") == "1"
local file = assert(io.open(os.getenv("REPLAY_FILE"), "rb"))
local replay = file:read("*a")
file:close()
local entry = string.format("&score=%s&playground=%s&usersnr=%s", os.getenv("REPLAY_SCORE"),
    os.getenv("REPLAY_PLAYGROUND"), os.getenv("REPLAY_PLAYERS"))
local uploadHeaders = {["Content-Type"] = "application/octet-stream"}
local pending = {}
local counter = 0
stored = 0
verified = 0
refused = 0
failed = 0
local threads = {}

function setup(thread)
    thread:set("id", #threads + 1)
    table.insert(threads, thread)
end

function request()
    if verify and #pending > 0 then
        local upload = table.remove(pending, 1)
        return wrk.format("POST", "/glidex/verify?" .. upload, uploadHeaders, replay)
    end
    counter = counter + 1
    return wrk.format("GET", string.format(
        "/glidex/cz/glidex.asp?name=hrac%d-%d&email=hrac%d%%40example.cz%s", id, counter, counter, entry))
end

function response(status, headers, body)
    local entryId = headers["X-Glidex-Entry-Id"]
    if entryId then
        stored = stored + 1
        if verify then
            table.insert(pending, "id=" .. entryId .. "&token=" .. headers["X-Glidex-Entry-Token"])
        end
    elseif status == 200 and body == "verified\n" then
        verified = verified + 1
    elseif status == 429 then
        refused = refused + 1
    else
        failed = failed + 1
    end
end

function done(summary, latency, requests)
    local s, v, r, f = 0, 0, 0, 0
    for _, thread in ipairs(threads) do
        s = s + thread:get("stored")
        v = v + thread:get("verified")
        r = r + thread:get("refused")
        f = f + thread:get("failed")
    end
    io.write(string.format("entries stored: %d, verified: %d, uploads refused 429: %d, other failures: %d\n",
        s, v, r, f))
end
