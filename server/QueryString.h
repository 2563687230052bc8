// The fields of a request's query ("a=1&b=2"), decoded to UTF-8.
#pragma once

#include <map>
#include <string>
#include <string_view>

class CQueryString {
public:
    // Splits the raw query (the part after "?") at "&" and "=". Keys and
    // values are decoded with DecodeQueryValue. A key without "=" has an
    // empty value. When a key repeats, its first value counts.
    explicit CQueryString(std::string_view rawQuery);

    // The decoded value of the key, or nullptr when the query lacks it.
    const std::string* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }

private:
    // A map keeps a query of thousands of fields cheap to read.
    std::map<std::string, std::string, std::less<>> m_fields;
};
