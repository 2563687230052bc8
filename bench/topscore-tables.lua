-- wrk script: the six table pages in turn, and every seventh request
-- today's table with a player's entry highlighted (hrac300, one of today's
-- entries as bench/topscore-common.sh fills them; HIGHLIGHT_SCORE is its
-- score).
local paths = {}
for size = 0, 2 do
    for today = 0, 1 do
        table.insert(paths, string.format("/glidex/cz/topscore_cz.asp?section=1&playground=%d&today=%d", size, today))
    end
end
table.insert(paths, "/glidex/cz/topscore_cz.asp?section=1&playground=0&today=1&name=hrac300&score=%s&email=hrac300%%40example.cz")
local n = 0
local score = os.getenv("HIGHLIGHT_SCORE") or "0"
paths[7] = string.format(paths[7], score)

function request()
    n = n % #paths + 1
    return wrk.format("GET", paths[n])
end
