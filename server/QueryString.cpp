#include "QueryString.h"

#include "TextDecoding.h"

CQueryString::CQueryString(std::string_view rawQuery)
{
    while (!rawQuery.empty()) {
        const std::size_t amp = rawQuery.find('&');
        const std::string_view field = rawQuery.substr(0, amp);
        rawQuery = amp == std::string_view::npos ? std::string_view() : rawQuery.substr(amp + 1);
        if (field.empty())
            continue;
        const std::size_t eq = field.find('=');
        std::string key = DecodeQueryValue(field.substr(0, eq));
        if (m_fields.contains(key))
            continue;
        std::string value =
            eq == std::string_view::npos ? std::string() : DecodeQueryValue(field.substr(eq + 1));
        m_fields.emplace(std::move(key), std::move(value));
    }
}

const std::string* CQueryString::Find(std::string_view key) const
{
    const auto it = m_fields.find(key);
    return it != m_fields.end() ? &it->second : nullptr;
}
