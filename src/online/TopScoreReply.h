// What the submission page's reply means for the player.
#pragma once

#include "HttpClientPort.h"

#include <string_view>

// Found anywhere in the first kReplyLimit bytes, the entry was recorded.
constexpr std::string_view kReadyMarker = "@!@ready@!@";

enum class ReplyVerdict {
    NotOpened,    // no answer: message 136, no page
    Unread,       // the body could not be read, or it has 5 characters or fewer: silence, no page
    NotRecorded,  // no marker: message 149, then the result page
    Recorded,     // the result page
};

ReplyVerdict JudgeReply(const HttpReply& reply);
