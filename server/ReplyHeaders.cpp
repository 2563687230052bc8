#include "ReplyHeaders.h"

#include <microhttpd.h>

#include <dlfcn.h>

#include <cstring>

namespace {

struct CHeader {
    const char* name;
    const char* value;
};

// A body is HTML in UTF-8 unless the site names another type (the JSON
// scores, plain-text lines, a replay); libmicrohttpd's short error pages
// say "text/html" without a charset.
constexpr CHeader kDefaultContentType = {MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=utf-8"};

constexpr CHeader kCommonHeaders[] = {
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
    const char* contentType = MHD_get_response_header(response, kDefaultContentType.name);
    const bool bHtmlWithoutCharset = contentType != nullptr &&
                                     std::strncmp(contentType, "text/html", 9) == 0 &&
                                     std::strstr(contentType, "charset=") == nullptr;
    if (contentType == nullptr || bHtmlWithoutCharset) {
        if (contentType != nullptr &&
            MHD_del_response_header(response, kDefaultContentType.name, contentType) != MHD_YES)
            return false;
        if (MHD_add_response_header(response, kDefaultContentType.name,
                                    kDefaultContentType.value) != MHD_YES)
            return false;
    }
    for (const CHeader& header : kCommonHeaders) {
        const char* present = MHD_get_response_header(response, header.name);
        if (present != nullptr && std::strcmp(present, header.value) == 0)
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
