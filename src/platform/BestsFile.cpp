#include "BestsFile.h"

#include "FileLock.h"
#include "FileReplace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

namespace {

// Bests are a few lines; a bigger file is no bests file.
constexpr std::uintmax_t kMaxBytes = 1 << 20;

std::string ReadAll(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::file_size(path, error) > kMaxBytes || error)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

CBestsFile::CBestsFile(std::string path) : m_strPath(std::move(path)) {}

std::string CBestsFile::DefaultPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/glidex/bests";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/glidex/bests";
    return {};
}

CPersonalBests CBestsFile::Load()
{
    if (m_strPath.empty())
        return {};
    return CPersonalBests::Read(ReadAll(m_strPath));
}

bool CBestsFile::Offer(const BestKey& key, int score)
{
    if (m_strPath.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_strPath).parent_path(), error);
    const CFileLock lock(m_strPath + ".lock");
    CPersonalBests bests = CPersonalBests::Read(ReadAll(m_strPath));
    const int before = bests.Best(key);
    const bool beaten = bests.Offer(key, score);
    if (bests.Best(key) == before)
        return false;
    int failure = 0;
    if (!ReplaceFile(m_strPath, bests.Write(), false, &failure)) {
        std::cerr << "glidex: the personal bests could not be saved to " << m_strPath << " ("
                  << std::generic_category().message(failure) << ")\n";
    }
    return beaten;
}
