#include "QueryText.h"

#include <curl/curl.h>

#include <algorithm>

namespace {

void RemoveAll(std::string& text, char c) { std::erase(text, c); }

}  // namespace

void RemoveQueryBreakers(CPlayerInfo& info)
{
    for (const ProfileText& text : kProfileTexts)
        RemoveAll(info.*text.pText, '&');
    for (const ProfileText& text : kProfileTexts)
        RemoveAll(info.*text.pText, '=');
}

std::string EscapeQueryValue(const std::string& text)
{
    // libcurl ignores the handle here (7.82 and later).
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr)
        return {};
    std::string result = escaped;
    curl_free(escaped);
    return result;
}

std::string SpacesEscaped(const std::string& address)
{
    std::string result;
    result.reserve(address.size());
    for (char c : address) {
        if (c == ' ')
            result += "%20";
        else
            result += c;
    }
    return result;
}
