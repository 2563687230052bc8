// The --db value: a PostgreSQL connection URI or an SQLite path, and how a
// URI is shown without its password.
#pragma once

#include <string>
#include <string_view>

// True for "postgresql://..." and "postgres://...".
bool IsPostgresUri(std::string_view db);

// The URI with the password of its user part and of a "password" parameter
// replaced by "***".
std::string MaskedUri(std::string_view uri);

// The text with every appearance of the URI's password (as written and
// percent-decoded) replaced by "***", for messages that quote the URI.
std::string WithoutPassword(std::string text, std::string_view uri);
