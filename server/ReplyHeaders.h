// The headers every answer carries: the ones the site's pages need and the
// mark by which a client tells this server from another program on its port.
#pragma once

struct MHD_Response;

// Names the server on every answer; its value stays "1".
inline constexpr const char* kIdentityHeader = "X-Glidex-Topscore";

// Adds the headers the response lacks: a missing Content-Type, or an HTML
// one without a charset, becomes HTML's in UTF-8; another type is kept.
// False when libmicrohttpd could not take one.
bool AddCommonHeaders(MHD_Response* response);
