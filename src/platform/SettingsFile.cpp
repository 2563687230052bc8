#include "SettingsFile.h"

#include "OnlineSettings.h"
#include "SettingsNotices.h"
#include "StringTable.h"
#include "Translate.h"

#include <wx/fileconf.h>
#include <wx/utils.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// The longest profile text that loads; a longer one loads as empty.
constexpr size_t kMaxTextLength = 299;

wxString ProfileKey(int player, const char* name)
{
    return wxString::Format("/PlayerNr%d/%s", player, name);
}

struct OnlineKey {
    const char* szKey;
    std::string OnlineSettings::*pText;
};
constexpr std::array<OnlineKey, 3> kOnlineKeys = {{
    {"/Online/TopScoreAddress", &OnlineSettings::strTopScoreAddress},
    {"/Online/HomePageAddress", &OnlineSettings::strHomePageAddress},
    {"/Online/ContactEMail", &OnlineSettings::strContactEMail},
}};

struct OnlineNumberKey {
    const char* szKey;
    int OnlineSettings::*pNumber;
};
constexpr std::array<OnlineNumberKey, 2> kOnlineNumberKeys = {{
    {"/Online/ConnectTimeoutMs", &OnlineSettings::nConnectTimeoutMs},
    {"/Online/RequestTimeoutMs", &OnlineSettings::nRequestTimeoutMs},
}};

// A stored number is the image of a 32-bit value, signed or not: 4294967295
// is -1. Anything else (no integer, out of that range) leaves value as it is.
void ReadNumber(const wxFileConfig& config, const char* key, int& value)
{
    long stored = config.ReadLong(key, value);
    if (stored >= INT32_MIN && stored <= static_cast<long>(UINT32_MAX))
        value = static_cast<int32_t>(static_cast<uint32_t>(stored));
}

// Like ReadNumber, and a number outside first..last gives fallback.
void ReadChoice(const wxFileConfig& config, const char* key, int first, int last, int fallback,
                int& value)
{
    ReadNumber(config, key, value);
    if (value < first || value > last)
        value = fallback;
}

}  // namespace

CSettingsFile::CSettingsFile() : CSettingsFile(DefaultPath()) {}

CSettingsFile::CSettingsFile(std::string path) : m_file(std::move(path)) {}

std::string CSettingsFile::DefaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dir;
    if (config && config[0] == '/') {
        dir = config;
    } else {
        const char* home = std::getenv("HOME");
        dir = (home && home[0]) ? std::string(home) : wxGetHomeDir().utf8_string();
        dir += "/.config";
    }
    return dir + "/glidex/glidex.conf";
}

std::shared_ptr<const wxFileConfig> CSettingsFile::Read()
{
    CConfigFile::Contents contents = m_file.Read();
    if (contents.bDamaged && !m_bDamageHandled) {
        m_bDamageHandled = true;
        // Rewritten at once from what could be read, the damaged file kept
        // beside it, so that the player is told what really happened.
        if (Update(N_("opravený soubor nastavení"), [](wxFileConfig&) { return true; }))
            m_notices.push_back(DamagedFileNotice(m_file.Path()));
    }
    return contents.pConfig;
}

bool CSettingsFile::Update(const char* szWhat, const std::function<bool(wxFileConfig&)>& change)
{
    const CConfigFile::Outcome outcome = m_file.Update(change);
    if (outcome.eResult != CConfigFile::Outcome::Failed)
        return true;
    if (!m_bSaveFailureNoted) {
        m_bSaveFailureNoted = true;
        m_notices.push_back(SaveFailureNotice(szWhat, m_file.Path(), outcome));
    }
    return false;
}

std::vector<std::string> CSettingsFile::TakeNotices() { return std::exchange(m_notices, {}); }

void CSettingsFile::LoadSettings(GameSettings& settings)
{
    const GameSettings defaults;
    std::shared_ptr<const wxFileConfig> config = Read();
    ReadNumber(*config, "/NumberOfUsers", settings.nNumberOfUsers);
    ReadNumber(*config, "/SnakeSpeed", settings.nSnakeSpeed);
    // A tick of no time or less would never come: the game would stand.
    if (settings.nSnakeSpeed <= 0)
        settings.nSnakeSpeed = defaults.nSnakeSpeed;
    ReadChoice(*config, "/PlaygroundSize", 0, 2, defaults.nPlaygroundSize,
               settings.nPlaygroundSize);
    ReadChoice(*config, "/SnakeSound", 0, 1, defaults.nSnakeSound, settings.nSnakeSound);
    m_known = settings;
}

void CSettingsFile::SaveSettings(const GameSettings& settings)
{
    struct Value {
        const char* szKey;
        int GameSettings::*pValue;
    };
    static constexpr Value kValues[] = {
        {"/NumberOfUsers", &GameSettings::nNumberOfUsers},
        {"/SnakeSpeed", &GameSettings::nSnakeSpeed},
        {"/PlaygroundSize", &GameSettings::nPlaygroundSize},
        {"/SnakeSound", &GameSettings::nSnakeSound},
    };
    // A value is written when it changed since this copy loaded it, or when
    // the file lacks it; another copy's changes to the rest stay.
    const bool bSaved = Update(N_("nastavení hry"), [&](wxFileConfig& config) {
        bool bWrote = false;
        for (const Value& value : kValues) {
            const int number = settings.*value.pValue;
            if (m_known && (*m_known).*value.pValue == number && config.HasEntry(value.szKey))
                continue;
            config.Write(value.szKey, static_cast<long>(number));
            bWrote = true;
        }
        return bWrote;
    });
    if (bSaved)
        m_known = settings;
}

namespace {

struct OptionKey {
    const char* szKey;
    bool GameOptions::*pValue;
};

constexpr OptionKey kOptionKeys[] = {
    {"/Options/TurnQueue", &GameOptions::bTurnQueue},
    {"/Options/Countdown", &GameOptions::bCountdown},
    {"/Options/PauseKeys", &GameOptions::bPauseKeys},
};

}  // namespace

void CSettingsFile::LoadOptions(GameOptions& options)
{
    std::shared_ptr<const wxFileConfig> config = Read();
    for (const OptionKey& key : kOptionKeys) {
        int value = options.*key.pValue ? 1 : 0;
        ReadChoice(*config, key.szKey, 0, 1, value, value);
        options.*key.pValue = value != 0;
    }
}

void CSettingsFile::SaveOptions(const GameOptions& options)
{
    Update(N_("možnosti hry"), [&](wxFileConfig& config) {
        for (const OptionKey& key : kOptionKeys)
            config.Write(key.szKey, options.*key.pValue ? 1L : 0L);
        return true;
    });
}

namespace {

wxString SchemeKey(std::size_t index) { return wxString::Format("/Keys/Scheme%zu", index + 1); }

// "up,down,left,right": four positive codes, or nothing.
std::optional<SchemeKeys> ParseSchemeKeys(const wxString& text)
{
    std::array<long, 4> codes{};
    wxString rest = text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const wxString part = i + 1 < codes.size() ? rest.BeforeFirst(',') : rest;
        rest = rest.AfterFirst(',');
        if (!part.ToLong(&codes[i]) || codes[i] <= 0 || codes[i] > 0x10FFFF)
            return std::nullopt;
    }
    return SchemeKeys{static_cast<int>(codes[0]), static_cast<int>(codes[1]),
                      static_cast<int>(codes[2]), static_cast<int>(codes[3])};
}

}  // namespace

void CSettingsFile::LoadKeys(KeyLayout& layout)
{
    std::shared_ptr<const wxFileConfig> config = Read();
    for (std::size_t index = 0; index < layout.size(); ++index) {
        wxString text;
        if (!config->Read(SchemeKey(index), &text))
            continue;
        if (const std::optional<SchemeKeys> keys = ParseSchemeKeys(text))
            layout[index] = *keys;
    }
}

void CSettingsFile::SaveKeys(const KeyLayout& layout)
{
    Update(N_("klávesy"), [&](wxFileConfig& config) {
        for (std::size_t index = 0; index < layout.size(); ++index) {
            const SchemeKeys& keys = layout[index];
            if (keys == SchemeKeys{})
                continue;
            config.Write(SchemeKey(index), wxString::Format("%d,%d,%d,%d", keys.nUp, keys.nDown,
                                                            keys.nLeft, keys.nRight));
        }
        return true;
    });
}

void CSettingsFile::LoadBroadcastAddress(std::string& address)
{
    std::shared_ptr<const wxFileConfig> config = Read();
    wxString stored;
    if (!config->Read("/Network/BroadcastAddress", &stored))
        return;
    // Four numbers 0..255 with dots between them, or nothing.
    const wxArrayString parts = wxSplit(stored, '.', '\0');
    if (parts.size() != 4)
        return;
    for (const wxString& part : parts) {
        unsigned long number = 0;
        if (part.empty() || part.size() > 3 || !part.ToULong(&number) || number > 255)
            return;
    }
    address = stored.utf8_string();
}

void CSettingsFile::LoadPlacement(WindowPlacement& placement)
{
    std::shared_ptr<const wxFileConfig> config = Read();
    WindowPlacement stored;
    if (!config->HasEntry("/Window/Width") || !config->HasEntry("/Window/Height"))
        return;
    ReadNumber(*config, "/Window/X", stored.nX);
    ReadNumber(*config, "/Window/Y", stored.nY);
    ReadNumber(*config, "/Window/Width", stored.nWidth);
    ReadNumber(*config, "/Window/Height", stored.nHeight);
    int flag = 0;
    ReadChoice(*config, "/Window/Maximized", 0, 1, 0, flag);
    stored.bMaximized = flag != 0;
    flag = 0;
    ReadChoice(*config, "/Window/FullScreen", 0, 1, 0, flag);
    stored.bFullScreen = flag != 0;
    // A size no screen could show is no placement.
    stored.bValid = stored.nWidth > 0 && stored.nHeight > 0 && stored.nWidth <= 100000 &&
                    stored.nHeight <= 100000;
    if (stored.bValid)
        placement = stored;
}

void CSettingsFile::SavePlacement(const WindowPlacement& placement)
{
    if (!placement.bValid)
        return;
    Update(N_("umístění okna"), [&](wxFileConfig& config) {
        config.Write("/Window/X", static_cast<long>(placement.nX));
        config.Write("/Window/Y", static_cast<long>(placement.nY));
        config.Write("/Window/Width", static_cast<long>(placement.nWidth));
        config.Write("/Window/Height", static_cast<long>(placement.nHeight));
        config.Write("/Window/Maximized", placement.bMaximized ? 1L : 0L);
        config.Write("/Window/FullScreen", placement.bFullScreen ? 1L : 0L);
        return true;
    });
}

void CSettingsFile::LoadProfile(int player, CPlayerProfile& info)
{
    for (const ProfileText& text : kProfileTexts)
        (info.*text.pText).clear();
    std::shared_ptr<const wxFileConfig> config = Read();
    for (const ProfileText& text : kProfileTexts) {
        wxString value;
        if (config->Read(ProfileKey(player, text.szKey), &value) &&
            value.length() <= kMaxTextLength)
            info.*text.pText = value.utf8_string();
    }
}

void CSettingsFile::SaveProfile(int player, const CPlayerProfile& info)
{
    const std::string what =
        res::FillPlaceholders(res::Translate(N_("profil hráče č. %d")), {std::to_string(player)});
    Update(what.c_str(), [&](wxFileConfig& config) {
        for (const ProfileText& text : kProfileTexts)
            config.Write(ProfileKey(player, text.szKey), wxString::FromUTF8(info.*text.pText));
        return true;
    });
}

void CSettingsFile::LoadOnlineSettings(OnlineSettings& online)
{
    bool bMissing = false;
    {
        std::shared_ptr<const wxFileConfig> config = Read();
        for (const OnlineKey& key : kOnlineKeys) {
            wxString value;
            if (config->Read(key.szKey, &value))
                online.*key.pText = value.utf8_string();
            else
                bMissing = true;
        }
        for (const OnlineNumberKey& key : kOnlineNumberKeys) {
            // A wait of no time or less is no wait: the default stays.
            const int fallback = online.*key.pNumber;
            if (!config->HasEntry(key.szKey))
                bMissing = true;
            ReadNumber(*config, key.szKey, online.*key.pNumber);
            if (online.*key.pNumber <= 0)
                online.*key.pNumber = fallback;
        }
    }
    if (!bMissing)
        return;
    // Written back so that a club can find and change them.
    Update(N_("adresy tabulky TOP SCORE"), [&](wxFileConfig& config) {
        bool bWrote = false;
        for (const OnlineKey& key : kOnlineKeys) {
            if (!config.HasEntry(key.szKey)) {
                config.Write(key.szKey, wxString::FromUTF8(online.*key.pText));
                bWrote = true;
            }
        }
        for (const OnlineNumberKey& key : kOnlineNumberKeys) {
            if (!config.HasEntry(key.szKey)) {
                config.Write(key.szKey, static_cast<long>(online.*key.pNumber));
                bWrote = true;
            }
        }
        return bWrote;
    });
}
