// A host's answers to discovery queries, which come to its game port: few
// per address and in all, and never larger than the query that asked, so
// nobody can make a host send more than it was sent. No socket: the reply
// goes back through the host's own.
#pragma once

#include "NetMessages.h"
#include "RateLimit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CLanAnswer {
public:
    CLanAnswer();

    // The bytes to send back for the datagram `query` from `source` at
    // nowMs, `answer` making the host's answer as it stands; empty when
    // none goes.
    std::string Reply(std::string_view query, std::uint32_t source, std::uint32_t nowMs,
                      const std::function<NetMessage()>& answer);

private:
    CRateLimit m_answers;
};
