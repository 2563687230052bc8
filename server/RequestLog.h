// The server's log of requests: one line per request on standard error,
// with its method, its path and its status, or how it ended when it was
// not answered, and the time it took.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

// The path of a raw URI, without the query, with control and non-ASCII
// bytes written as %XX and cut to a sane length, fit for the log.
std::string LoggablePath(std::string_view uri);

// Writes the request's line: its status when ending is null, else the
// ending ("timeout", "dropped" ...).
void LogRequest(const std::string& strMethod, std::string_view uri, int nStatus, const char* ending,
                std::chrono::steady_clock::time_point tStart);
