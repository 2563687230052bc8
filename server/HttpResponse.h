// The site's reply as a libmicrohttpd response: its body sent in place,
// its content type and headers, and the headers every answer carries
// (ReplyHeaders.h).
#pragma once

#include "TopScoreSite.h"

struct MHD_Response;

// Null when libmicrohttpd could not build it; the caller destroys it once
// queued.
MHD_Response* MakeResponse(const CHttpReply& reply);
