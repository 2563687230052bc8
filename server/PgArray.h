// PostgreSQL array literals ('{...}'), so that a batch of values goes to
// the database as one text parameter per column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds a literal element by element: texts are quoted, with backslashes
// and double quotes escaped, so any text (commas, braces, quotes, "NULL")
// arrives as it was.
class CPgArrayLiteral {
public:
    void Add(const std::string& text);
    void Add(std::int64_t n);
    // The literal of what was added so far.
    std::string Text() const { return m_strText + '}'; }

private:
    std::string m_strText = "{";
};

// The elements of a literal of integers such as the database returns
// ("{4,5,6}"). False for anything else, or an element that is not a number.
bool ParsePgIntArray(const std::string& literal, std::vector<std::int64_t>& values);
