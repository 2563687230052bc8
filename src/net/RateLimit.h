// How often something may happen, per source and in all: a bucket of
// tokens for each source and one for all of them, each refilled at its rate
// up to its burst. Sources are IPv4 addresses; the least recently seen is
// forgotten when the table is full (an empty bucket forgotten starts full
// again, which a full table of spoofed sources could use: the total holds
// then). No socket, no clock of its own: times come in milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class CRateLimit {
public:
    struct Rate {
        double dPerSecond = 1;
        double dBurst = 1;
    };
    CRateLimit(Rate perSource, Rate total, std::size_t maxSources = 256);

    // Whether one more may happen for `source` at `nowMs`; takes a token
    // from its bucket and the total's when it may.
    bool Allow(std::uint32_t source, std::uint32_t nowMs);

private:
    struct Bucket {
        double dTokens = 0;
        std::uint32_t nAt = 0;  // last refilled
    };
    static void Refill(Bucket& bucket, const Rate& rate, std::uint32_t nowMs);

    Rate m_perSource;
    Rate m_total;
    std::size_t m_nMaxSources;
    Bucket m_all;
    std::map<std::uint32_t, Bucket> m_sources;
};
