// "Nastavení hry": what it shows for the settings it is given, what OK
// writes back and that Cancel writes nothing, and its template.
#include "DialogTestSupport.h"
#include "GameSettingsDlg.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

struct Settings {
    int speed, size, sound, graphics;
    bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Settings& s)
{
    return out << "{" << s.speed << ", " << s.size << ", " << s.sound << ", " << s.graphics << "}";
}

// The dialog on `s`, initialised as when it opens.
class Dialog {
public:
    explicit Dialog(Settings& s)
        : p(new CGameSettingsDlg(&s.speed, &s.size, &s.sound, &s.graphics)), dlg(*p)
    {
        dlg.InitDialog();
    }
    ~Dialog() { p->Destroy(); }
    CGameSettingsDlg* p;
    CGameSettingsDlg& dlg;
};

TEST(GameSettingsDlg, ShowsTheSettingsItIsGiven)
{
    const struct {
        Settings settings;
        const char* level;
        const char* size;
        const char* sound;
    } cases[] = {
        {{400, 1, 1, 0}, "pomalý", "standard", "zapnuto"},  // the defaults
        {{500, 0, 0, 0}, "líný", "malé", "ticho"},
        {{240, 2, 1, 0}, "standard", "velké", "zapnuto"},
        {{180, 1, 1, 0}, "rychlý", "standard", "zapnuto"},
        {{120, 1, 1, 0}, "velmi rychlý", "standard", "zapnuto"},
        {{60, 1, 1, 0}, "super extra", "standard", "zapnuto"},
        {{333, 9, 5, 0}, "", "", ""},  // none of the items: no selection
        {{0, -1, -1, 0}, "", "", ""},
    };
    for (const auto& c : cases) {
        Settings s = c.settings;
        Dialog d(s);
        EXPECT_EQ(Shown(d.dlg, IDC_SPEED_LEVEL), c.level) << c.settings;
        EXPECT_EQ(Shown(d.dlg, IDC_PLAYGROUND_SIZE), c.size) << c.settings;
        EXPECT_EQ(Shown(d.dlg, IDC_SNAKE_SOUND), c.sound) << c.settings;
        EXPECT_EQ(Shown(d.dlg, IDC_GRAPHICS), "standard");
    }
}

TEST(GameSettingsDlg, OkWritesTheChoicesBack)
{
    const struct {
        const char* what;
        Settings before;
        int level, size, sound;  // items chosen; -1 leaves the box alone
        Settings after;
    } cases[] = {
        {"nothing changed", {400, 1, 1, 0}, -1, -1, -1, {400, 1, 1, 0}},
        {"velké, super extra", {400, 1, 1, 0}, 5, 2, -1, {60, 2, 1, 0}},
        {"líný, malé, ticho", {400, 1, 1, 0}, 0, 0, 0, {500, 0, 0, 0}},
        {"an interval of no level stays", {333, 1, 1, 0}, -1, -1, -1, {333, 1, 1, 0}},
        {"a level replaces it", {333, 1, 1, 0}, 3, -1, -1, {180, 1, 1, 0}},
        {"a size of no item becomes none", {400, 9, 1, 0}, -1, -1, -1, {400, -1, 1, 0}},
        {"a sound of no item becomes none", {400, 1, 5, 0}, -1, -1, -1, {400, 1, -1, 0}},
    };
    for (const auto& c : cases) {
        Settings s = c.before;
        Dialog d(s);
        if (c.level >= 0)
            Choose(d.dlg, IDC_SPEED_LEVEL, c.level);
        if (c.size >= 0)
            Choose(d.dlg, IDC_PLAYGROUND_SIZE, c.size);
        if (c.sound >= 0)
            Choose(d.dlg, IDC_SNAKE_SOUND, c.sound);
        EXPECT_EQ(s, c.before) << c.what << ": nothing is written before OK";
        Click(d.dlg, wxID_OK);
        EXPECT_EQ(d.dlg.GetReturnCode(), wxID_OK) << c.what;
        EXPECT_EQ(s, c.after) << c.what;
    }
}

TEST(GameSettingsDlg, CancelEscapeAndTheCloseBoxWriteNothing)
{
    const struct {
        const char* what;
        std::function<void(wxDialog&)> cancel;
    } cases[] = {
        {"Zrušit", [](wxDialog& dlg) { Click(dlg, wxID_CANCEL); }},
        {"Escape",
         [](wxDialog& dlg) {
             wxKeyEvent escape(wxEVT_CHAR_HOOK);
             escape.m_keyCode = WXK_ESCAPE;
             escape.SetEventObject(&dlg);
             dlg.ProcessWindowEvent(escape);
         }},
        {"close box", [](wxDialog& dlg) { dlg.Close(); }},
    };
    for (const auto& c : cases) {
        Settings s{400, 1, 1, 0};
        Dialog d(s);
        d.dlg.Show();  // a close box needs a window on the screen
        Choose(d.dlg, IDC_SPEED_LEVEL, 5);
        Choose(d.dlg, IDC_PLAYGROUND_SIZE, 2);
        Choose(d.dlg, IDC_SNAKE_SOUND, 0);
        c.cancel(d.dlg);
        EXPECT_EQ(d.dlg.GetReturnCode(), wxID_CANCEL) << c.what;
        EXPECT_EQ(s, (Settings{400, 1, 1, 0})) << c.what;
    }
}

TEST(GameSettingsDlg, ReproducesItsTemplate)
{
    Settings s{400, 1, 1, 0};
    Dialog d(s);
    EXPECT_EQ(d.dlg.GetTitle().utf8_string(), "Nastavení hry");
    EXPECT_EQ(d.dlg.GetClientSize(), d.dlg.ConvertDialogToPixels(wxSize(193, 132)));
    EXPECT_EQ(Items(d.dlg, IDC_SPEED_LEVEL),
              (std::vector<std::string>{"líný", "pomalý", "standard", "rychlý", "velmi rychlý",
                                        "super extra"}));
    EXPECT_EQ(Items(d.dlg, IDC_PLAYGROUND_SIZE),
              (std::vector<std::string>{"malé", "standard", "velké"}));
    EXPECT_EQ(Items(d.dlg, IDC_SNAKE_SOUND), (std::vector<std::string>{"ticho", "zapnuto"}));
    EXPECT_EQ(Items(d.dlg, IDC_GRAPHICS),
              (std::vector<std::string>{"standard", "Torvane", "Garden"}));

    // Template order, which is the tab order, with the left edges.
    const struct {
        int id;
        int x;
        bool shown, enabled;
    } controls[] = {
        {IDC_SPEED_LEVEL, 67, true, true}, {IDC_PLAYGROUND_SIZE, 68, true, true},
        {IDC_SNAKE_SOUND, 67, true, true}, {IDC_SOUND_TEST, 161, false, false},
        {IDC_GRAPHICS, 67, false, false},  {wxID_OK, 32, true, true},
        {wxID_CANCEL, 101, true, true},
    };
    const wxWindowList& children = d.dlg.GetChildren();
    ASSERT_GE(children.size(), std::size(controls));
    auto child = children.begin();
    for (const auto& c : controls) {
        wxWindow* w = *child++;
        EXPECT_EQ(w->GetId(), c.id);
        EXPECT_EQ(w->GetPosition().x, d.dlg.ConvertDialogToPixels(wxPoint(c.x, 0)).x) << c.id;
        EXPECT_EQ(w->IsShown(), c.shown) << c.id;
        EXPECT_EQ(w->IsEnabled(), c.enabled) << c.id;
    }
    EXPECT_EQ(ControlOf<wxButton>(d.dlg, wxID_OK)->GetLabel(), "OK");
    EXPECT_EQ(d.dlg.GetDefaultItem(), d.dlg.FindWindow(wxID_OK));
    EXPECT_EQ(ControlOf<wxButton>(d.dlg, wxID_CANCEL)->GetLabel().utf8_string(), "Zrušit");

    // The labels, whole, and the hidden one.
    std::vector<std::string> labels;
    for (; child != children.end(); ++child) {
        auto* label = dynamic_cast<wxStaticText*>(*child);
        ASSERT_NE(label, nullptr);
        labels.push_back(label->GetLabel().utf8_string());
        EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << labels.back();
        EXPECT_EQ(label->IsShown(), labels.back() != "Graphics:");
    }
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Velikost hřiště:", "Úroveň hry:", "MIDI zvuky:", "Graphics:"}));
}

TEST(GameSettingsDlg, TheTestButtonDoesNothing)
{
    Settings s{400, 1, 1, 0};
    Dialog d(s);
    Click(d.dlg, IDC_SOUND_TEST);
    EXPECT_EQ(d.dlg.GetReturnCode(), 0);
    EXPECT_EQ(s, (Settings{400, 1, 1, 0}));
}

}  // namespace
