#include "ConfigFile.h"

#include "ConfigText.h"
#include "FileLock.h"
#include "FileReplace.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include <filesystem>
#include <system_error>

CConfigFile::CConfigFile(std::string path) : m_strPath(std::move(path)) {}

std::unique_ptr<wxFileConfig> CConfigFile::Read() const
{
    ConfigText text = ReadConfigText(m_strPath);
    return ParseConfigText(text.strBytes, text.bWhole);
}

bool CConfigFile::Update(const std::function<bool(wxFileConfig&)>& change) const
{
    wxLogNull quiet;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_strPath).parent_path(), error);

    CFileLock lock(m_strPath + ".lock");
    if (!lock.IsLocked())
        return false;

    ConfigText text = ReadConfigText(m_strPath);
    bool bWhole = text.bWhole;
    std::unique_ptr<wxFileConfig> config = ParseConfigText(text.strBytes, bWhole);
    if (!bWhole)
        config = CopyConfigValues(*config);
    if (!change(*config))
        return false;

    std::string bytes;
    if (!ConfigToText(*config, bytes))
        return false;
    return ReplaceFile(m_strPath, bytes, text.bExists && !bWhole);
}
