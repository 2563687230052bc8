/*
 * Writes values as PostgreSQL array literals and reads integer arrays back. The builder's text
 * stays without its closing brace, which Text() adds to a copy, so more elements can follow.
 */
#include "PgArray.h"

#include <charconv>

void CPgArrayLiteral::Add(const std::string& text)
{
    // A size of 1 is the opening brace alone, so the first element gets no comma.
    if (m_strText.size() > 1)
        m_strText += ',';
    m_strText += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            m_strText += '\\';
        m_strText += c;
    }
    m_strText += '"';
}

void CPgArrayLiteral::Add(std::int64_t n)
{
    if (m_strText.size() > 1)
        m_strText += ',';
    m_strText += std::to_string(n);
}

bool ParsePgIntArray(const std::string& literal, std::vector<std::int64_t>& values)
{
    // After a false return, values may still hold the elements read before the bad one: "{4,x}"
    // leaves 4.
    values.clear();
    if (literal.size() < 2 || literal.front() != '{' || literal.back() != '}')
        return false;
    const char* p = literal.data() + 1;
    const char* end = literal.data() + literal.size() - 1;
    if (p == end)
        return true;
    for (;;) {
        std::int64_t n = 0;
        const auto [next, ec] = std::from_chars(p, end, n);
        if (ec != std::errc())
            return false;
        values.push_back(n);
        if (next == end)
            return true;
        if (*next != ',')
            return false;
        p = next + 1;
    }
}
