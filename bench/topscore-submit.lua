-- wrk script: varied submissions as the game sends them (spaces as %20,
-- Czech letters as percent-encoded UTF-8, now and then Windows-1250), each
-- checked for the marker.
local names = {"Ji%C5%99%C3%AD", "Eva", "Petr%20N", "%C5%BDofie", "Mirek", "%3Cb%3E"}
local cities = {"Brno", "%C3%9Ast%C3%AD%20nad%20Labem", "Plze%F2", "Praha", ""}
local counter = 0
missing = 0
local threads = {}

function setup(thread)
    thread:set("id", #threads + 1)
    table.insert(threads, thread)
end

function init(args)
    math.randomseed(id * 7919 + os.time())
end

function request()
    counter = counter + 1
    local path = string.format(
        "/glidex/cz/glidex.asp?name=%s%d&score=%d&realname=Jan%%20Nov%%C3%%A1k&email=hrac%d%%40example.cz"
            .. "&date=1.%%202.%%201990&country=%%C4%%8Cesk%%C3%%A1%%20republika&city=%s&playground=%d&usersnr=%d",
        names[math.random(#names)], counter, math.random(0, 100000), counter,
        cities[math.random(#cities)], math.random(0, 2), math.random(1, 4))
    return wrk.format("GET", path)
end

function response(status, headers, body)
    if status ~= 200 or not string.find(body, "@!@ready@!@", 1, true) then
        missing = missing + 1
    end
end

function done(summary, latency, requests)
    local total = 0
    for _, thread in ipairs(threads) do
        total = total + thread:get("missing")
    end
    io.write(string.format("replies without the marker: %d\n", total))
end
