-- wrk script: the tables' best entries as JSON, the six tables in turn with
-- the default limit (10), the whole hundred and a short list of five.
local paths = {}
for _, limit in ipairs({"", "&limit=100", "&limit=5"}) do
    for size = 0, 2 do
        for today = 0, 1 do
            table.insert(paths, string.format("/glidex/api/scores?playground=%d&today=%d%s", size, today, limit))
        end
    end
end
local n = 0

function request()
    n = n % #paths + 1
    return wrk.format("GET", paths[n])
end
