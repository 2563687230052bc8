#include "PersonalBests.h"

#include <charconv>

namespace {

// The number at the start of `text` up to a tab, which is passed over.
bool TakeNumber(std::string_view& text, int& value)
{
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return false;
    const std::string_view field = text.substr(0, tab);
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        return false;
    text.remove_prefix(tab + 1);
    return true;
}

}  // namespace

int CPersonalBests::Best(const BestKey& key) const
{
    const auto found = m_bests.find(key);
    return found == m_bests.end() ? 0 : found->second;
}

bool CPersonalBests::Offer(const BestKey& key, int score)
{
    if (score <= 0)
        return false;
    const auto [place, added] = m_bests.try_emplace(key, score);
    if (added)
        return false;
    if (score <= place->second)
        return false;
    place->second = score;
    return true;
}

std::string CPersonalBests::Write() const
{
    std::string text;
    for (const auto& [key, score] : m_bests) {
        // A nickname is one line of text; a break in it would make two.
        std::string name = key.strName;
        for (char& c : name)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        text += std::to_string(key.nPlayground) + '\t' + std::to_string(key.nPlayers) + '\t' +
                std::to_string(score) + '\t' + name + '\n';
    }
    return text;
}

CPersonalBests CPersonalBests::Read(std::string_view text)
{
    CPersonalBests bests;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        BestKey key;
        int score = 0;
        if (!TakeNumber(line, key.nPlayground) || !TakeNumber(line, key.nPlayers) ||
            !TakeNumber(line, score) || score <= 0 || line.find('\t') != std::string_view::npos)
            continue;
        key.strName = std::string(line);
        int& best = bests.m_bests[key];
        if (score > best)
            best = score;
    }
    return bests;
}
