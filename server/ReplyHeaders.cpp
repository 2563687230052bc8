#include "ReplyHeaders.h"

#include <microhttpd.h>

#include <dlfcn.h>

#include <cstring>

namespace {

struct CHeader {
    const char* name;
    const char* value;
};

// Bodies are HTML in UTF-8, the site's own pages and libmicrohttpd's short
// error pages alike, unless a reply names another type.
constexpr CHeader kCommonHeaders[] = {
    {MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=utf-8"},
    {MHD_HTTP_HEADER_CACHE_CONTROL, "no-store"},
    {"Content-Security-Policy",
     "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'"},
    {"X-Frame-Options", "DENY"},
    {"X-Content-Type-Options", "nosniff"},
    // Table addresses may carry a player's e-mail: never pass them on.
    {"Referrer-Policy", "no-referrer"},
    {kIdentityHeader, "1"},
};

using QueueFunction = MHD_Result (*)(MHD_Connection*, unsigned int, MHD_Response*);

}  // namespace

bool AddCommonHeaders(MHD_Response* response)
{
    for (const CHeader& header : kCommonHeaders) {
        const char* present = MHD_get_response_header(response, header.name);
        if (present != nullptr && std::strcmp(present, header.value) == 0)
            continue;
        // A reply of another kind (a replay, a line of text) keeps its type.
        if (present != nullptr && std::strcmp(header.name, MHD_HTTP_HEADER_CONTENT_TYPE) == 0 &&
            std::strncmp(present, "text/html", 9) != 0)
            continue;
        if (present != nullptr &&
            MHD_del_response_header(response, header.name, present) != MHD_YES)
            return false;
        if (MHD_add_response_header(response, header.name, header.value) != MHD_YES)
            return false;
    }
    return true;
}

// libmicrohttpd answers some requests itself before the site sees them: a
// request line or headers too long for a connection's memory (414, 431), a
// malformed request or Content-Length (400, 413), an unknown HTTP version
// (505). It builds those answers without any of the headers above and
// queues them through its exported MHD_queue_response, like every answer.
// The program defines that function itself, and the dynamic linker binds
// the library's calls to the program's definition first: it adds the
// common headers to whatever is queued and hands it on to the library's
// own. (The headers test sends such requests and fails when a library
// build binds the call internally.)
extern "C" MHD_Result MHD_queue_response(MHD_Connection* connection, unsigned int status_code,
                                         MHD_Response* response)
{
    static const auto libraryQueue =
        reinterpret_cast<QueueFunction>(dlsym(RTLD_NEXT, "MHD_queue_response"));
    if (libraryQueue == nullptr)
        return MHD_NO;
    if (response != nullptr && !AddCommonHeaders(response))
        return MHD_NO;
    return libraryQueue(connection, status_code, response);
}
