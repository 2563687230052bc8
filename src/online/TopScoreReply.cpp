#include "TopScoreReply.h"

#include <algorithm>

namespace {

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t CountCharacters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

ReplyVerdict JudgeReply(const HttpReply& reply)
{
    if (!reply.bOpened)
        return ReplyVerdict::NotOpened;
    if (!reply.bReadOk)
        return ReplyVerdict::Unread;
    // The reply is text up to its first NUL, within the bytes the game reads.
    std::string_view text(reply.body.data(), std::min(reply.body.size(), kReplyLimit));
    text = text.substr(0, text.find('\0'));
    if (CountCharacters(text) <= 5)
        return ReplyVerdict::Unread;
    return text.find(kReadyMarker) != std::string_view::npos ? ReplyVerdict::Recorded
                                                             : ReplyVerdict::NotRecorded;
}
