#include "DatabaseUri.h"

#include "TextDecoding.h"

#include <vector>

namespace {

constexpr std::string_view kMask = "***";

struct CSpan {
    std::size_t nStart;
    std::size_t nLength;
};

// Where the passwords sit in the URI: after the user name in
// "scheme://user:password@host", and the values of "password=" parameters.
std::vector<CSpan> PasswordSpans(std::string_view uri)
{
    std::vector<CSpan> spans;
    const std::size_t scheme = uri.find("://");
    if (scheme == std::string_view::npos)
        return spans;
    const std::size_t authority = scheme + 3;
    const std::size_t authorityEnd = std::min(uri.find_first_of("/?#", authority), uri.size());
    const std::size_t at = uri.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at != std::string_view::npos && at >= authority) {
        const std::size_t colon = uri.find(':', authority);
        if (colon < at)
            spans.push_back({colon + 1, at - colon - 1});
    }
    const std::size_t query = uri.find('?', authority);
    if (query != std::string_view::npos) {
        std::size_t at2 = query + 1;
        while (at2 < uri.size()) {
            const std::size_t end = std::min(uri.find('&', at2), uri.size());
            const std::string_view field = uri.substr(at2, end - at2);
            constexpr std::string_view key = "password=";
            if (field.substr(0, key.size()) == key)
                spans.push_back({at2 + key.size(), field.size() - key.size()});
            at2 = end + 1;
        }
    }
    return spans;
}

void ReplaceAll(std::string& text, const std::string& secret)
{
    if (secret.empty())
        return;
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kMask.size()))
        text.replace(at, secret.size(), kMask);
}

}  // namespace

bool IsPostgresUri(std::string_view db)
{
    return db.substr(0, 13) == "postgresql://" || db.substr(0, 11) == "postgres://";
}

std::string MaskedUri(std::string_view uri)
{
    std::string out(uri);
    const std::vector<CSpan> spans = PasswordSpans(uri);
    // From the end, so earlier positions stay valid.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        out.replace(it->nStart, it->nLength, kMask);
    return out;
}

std::string WithoutPassword(std::string text, std::string_view uri)
{
    for (const CSpan& span : PasswordSpans(uri)) {
        const std::string_view raw = uri.substr(span.nStart, span.nLength);
        ReplaceAll(text, std::string(raw));
        ReplaceAll(text, PercentDecode(raw));
    }
    return text;
}
