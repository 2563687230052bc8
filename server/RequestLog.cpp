#include "RequestLog.h"

#include <cstdio>

std::string LoggablePath(std::string_view uri)
{
    constexpr std::size_t kMaxLogged = 200;
    const std::string_view path = uri.substr(0, uri.find('?'));
    std::string out;
    for (char c : path.substr(0, kMaxLogged)) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    if (path.size() > kMaxLogged)
        out += "...";
    return out;
}

void LogRequest(const std::string& strMethod, std::string_view uri, int nStatus, const char* ending,
                std::chrono::steady_clock::time_point tStart)
{
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart)
            .count();
    const std::string path = LoggablePath(uri);
    if (ending == nullptr)
        std::fprintf(stderr, "%s %s %d %.3f ms\n", strMethod.c_str(), path.c_str(), nStatus, ms);
    else
        std::fprintf(stderr, "%s %s %s %.3f ms\n", strMethod.c_str(), path.c_str(), ending, ms);
}
