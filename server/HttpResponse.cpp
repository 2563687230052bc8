#include "HttpResponse.h"

#include "ReplyHeaders.h"

#include <microhttpd.h>

#include <memory>
#include <string>

namespace {

using BodyPtr = std::shared_ptr<const std::string>;

void ReleaseBody(void* holder) { delete static_cast<BodyPtr*>(holder); }

}  // namespace

// The response holds a reference to the reply's body until libmicrohttpd is
// done with it.
MHD_Response* MakeResponse(const CHttpReply& reply)
{
    auto* holder = new BodyPtr(reply.pBody);
    MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
        (*holder)->size(), const_cast<char*>((*holder)->data()), &ReleaseBody, holder);
    if (response == nullptr) {
        delete holder;
        return nullptr;
    }
    bool bHeaders = MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                                            reply.pszContentType) == MHD_YES;
    for (const auto& [name, value] : reply.headers)
        bHeaders =
            bHeaders && MHD_add_response_header(response, name.c_str(), value.c_str()) == MHD_YES;
    bHeaders =
        bHeaders && AddCommonHeaders(response) &&
        (!reply.bListAllowedMethods || MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW,
                                                               reply.szAllowedMethods) == MHD_YES);
    if (!bHeaders) {
        MHD_destroy_response(response);
        return nullptr;
    }
    return response;
}
