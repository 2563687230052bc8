/*
 * Turns a discovery query into reply bytes, or an empty string when a test fails. The answer is
 * built only after the query has passed.
 */
#include "LanAnswer.h"

namespace {

// Discovery answers per second, per address and in all.
constexpr CRateLimit::Rate kAnswersPerAddress{2, 4};
constexpr CRateLimit::Rate kAnswersInAll{20, 40};

}  // namespace

CLanAnswer::CLanAnswer() : m_answers(kAnswersPerAddress, kAnswersInAll) {}

std::string CLanAnswer::Reply(std::string_view query, std::uint32_t source, std::uint32_t nowMs,
                              const std::function<NetMessage()>& answer)
{
    NetMessage parsed;
    // Allow is asked last, so a malformed, short or other datagram never reaches the rate limit.
    if (ParseNetMessage(query, parsed) != NetParse::Ok || parsed.eType != NetMsg::Query ||
        query.size() < kNetQueryBytes || !m_answers.Allow(source, nowMs))
        return {};
    std::string reply = EncodeNetMessage(answer());
    if (reply.size() > query.size())
        return {};
    return reply;
}
