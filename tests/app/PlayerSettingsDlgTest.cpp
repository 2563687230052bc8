// "Nastavení hráče": the profile and scheme it shows, what OK puts into the
// record and the bindings, Cancel changing nothing, the length limits and
// the refusal of an over-long text, and its template.
#include "DialogTestSupport.h"
#include "KeyMap.h"
#include "PlayerInfo.h"
#include "PlayerSettingsDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kArrows = "Použití šipek na klávesnici (nohoru, dolu, vlevo, vpravo)";
const std::string kXcvd = "Použití kláves: x->vlevo c->dolu v->vpravo d->nahoru";
const std::string kMouse = "Použití myši společně s levým tlačítkem mění směr";
const std::string kNumpad = "Použití num. kláves: 4->vlevo 5->dolu 6->vpravo 8->nahoru";
const std::string kNmj = "Použití kláves: n->vlevo m->dolu ,->vpravo j->nahoru";

std::vector<int> Owners(const CKeyMap& keyMap)
{
    std::vector<int> owners;
    for (const CKeyBinding& binding : keyMap.Bindings())
        owners.push_back(binding.m_nPlayer);
    return owners;
}

CPlayerInfo Profile(const std::string& name, const std::string& realName = "Jan Novák",
                    const std::string& eMail = "jan@example.org",
                    const std::string& dateOfBirth = "1.2.1990",
                    const std::string& country = "Česko", const std::string& city = "Brno")
{
    CPlayerInfo info;
    info.name = name;
    info.realName = realName;
    info.eMail = eMail;
    info.dateOfBirth = dateOfBirth;
    info.country = country;
    info.city = city;
    return info;
}

std::vector<std::string> Texts(const CPlayerInfo& i)
{
    return {i.name, i.realName, i.eMail, i.dateOfBirth, i.country, i.city};
}

class PlayerSettingsDlgTest : public testing::Test {
protected:
    // The dialog for `player`, initialised as when it opens.
    CPlayerSettingsDlg& Open(int player)
    {
        m_dlg = new CPlayerSettingsDlg(&m_info, &m_keyMap, player);
        m_dlg->InitDialog();
        return *m_dlg;
    }
    void TearDown() override
    {
        if (m_dlg)
            m_dlg->Destroy();
    }

    CPlayerInfo m_info;
    CKeyMap m_keyMap;
    CPlayerSettingsDlg* m_dlg = nullptr;
};

TEST_F(PlayerSettingsDlgTest, PlayerOneAtTheFirstStart)
{
    CPlayerSettingsDlg& dlg = Open(1);
    for (int id :
         {IDC_NICKNAME, IDC_REAL_NAME, IDC_EMAIL, IDC_DATE_OF_BIRTH, IDC_CITY, IDC_COUNTRY})
        EXPECT_EQ(TextOf(dlg, id), "") << id;
    EXPECT_EQ(TextOf(dlg, IDC_PLAYER_NUMBER), "1");
    EXPECT_EQ(Shown(dlg, IDC_PLAYER_TYPE), "Uživatel");
    EXPECT_EQ(Items(dlg, IDC_SCHEME),
              (std::vector<std::string>{kArrows, kXcvd, kMouse, kNumpad, kNmj}));
    EXPECT_EQ(Shown(dlg, IDC_SCHEME), kArrows);
}

TEST_F(PlayerSettingsDlgTest, ShowsTheRecordsTexts)
{
    m_info = Profile("Honza");
    m_info.playerType = ComputerPlayer;
    CPlayerSettingsDlg& dlg = Open(3);
    EXPECT_EQ(TextOf(dlg, IDC_NICKNAME), "Honza");
    EXPECT_EQ(TextOf(dlg, IDC_REAL_NAME), "Jan Novák");
    EXPECT_EQ(TextOf(dlg, IDC_EMAIL), "jan@example.org");
    EXPECT_EQ(TextOf(dlg, IDC_DATE_OF_BIRTH), "1.2.1990");
    EXPECT_EQ(TextOf(dlg, IDC_COUNTRY), "Česko");
    EXPECT_EQ(TextOf(dlg, IDC_CITY), "Brno");
    EXPECT_EQ(TextOf(dlg, IDC_PLAYER_NUMBER), "3");
    EXPECT_EQ(Shown(dlg, IDC_PLAYER_TYPE), "Počítač");
}

TEST_F(PlayerSettingsDlgTest, OkPutsTheTextsIntoTheRecord)
{
    m_info = Profile("Old");
    CPlayerSettingsDlg& dlg = Open(1);
    Type(dlg, IDC_NICKNAME, "Žluťouč");
    Type(dlg, IDC_REAL_NAME, "Petra Černá");
    Type(dlg, IDC_EMAIL, "petra@example.cz");
    Type(dlg, IDC_DATE_OF_BIRTH, "31.12.1999");
    Type(dlg, IDC_COUNTRY, "Slovensko");
    Type(dlg, IDC_CITY, "Košice");
    EXPECT_EQ(m_info.name, "Old") << "the record changes only at OK";
    Click(dlg, wxID_OK);
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    EXPECT_EQ(Texts(m_info), (std::vector<std::string>{"Žluťouč", "Petra Černá", "petra@example.cz",
                                                       "31.12.1999", "Slovensko", "Košice"}));
    EXPECT_EQ(m_info.playerType, PersonPlayer);
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 0, 0, 0, 0}));
}

TEST_F(PlayerSettingsDlgTest, OkWithAnEmptyNicknameCloses)
{
    CPlayerSettingsDlg& dlg = Open(1);
    Click(dlg, wxID_OK);
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    EXPECT_EQ(Texts(m_info), std::vector<std::string>(6));
}

TEST_F(PlayerSettingsDlgTest, ListsTheFreeSchemesAndHandsTheChosenOneOver)
{
    // Player 2 was just made a person: it got the first free scheme.
    m_keyMap.AssignFreeScheme(2);
    CPlayerSettingsDlg& dlg = Open(2);
    EXPECT_EQ(Items(dlg, IDC_SCHEME), (std::vector<std::string>{kXcvd, kMouse, kNumpad, kNmj}));
    EXPECT_EQ(Shown(dlg, IDC_SCHEME), kXcvd);
    Choose(dlg, IDC_SCHEME, 1);
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 2, 0, 0, 0})) << "changed only at OK";
    Click(dlg, wxID_OK);
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 0, 2, 0, 0}));
}

TEST_F(PlayerSettingsDlgTest, APlayerWithoutASchemeGetsTheFirstListed)
{
    m_keyMap.Bindings()[1].m_nPlayer = 3;
    CPlayerSettingsDlg& dlg = Open(2);
    EXPECT_EQ(Items(dlg, IDC_SCHEME), (std::vector<std::string>{kMouse, kNumpad, kNmj}));
    EXPECT_EQ(Shown(dlg, IDC_SCHEME), kMouse);
    Click(dlg, wxID_OK);
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 3, 2, 0, 0}));
}

TEST_F(PlayerSettingsDlgTest, CancelChangesNothing)
{
    m_info = Profile("Honza");
    m_keyMap.AssignFreeScheme(2);
    CPlayerSettingsDlg& dlg = Open(2);
    Type(dlg, IDC_NICKNAME, "Jiný");
    Type(dlg, IDC_CITY, "Praha");
    Choose(dlg, IDC_SCHEME, 2);
    Click(dlg, wxID_CANCEL);
    EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(Texts(m_info), Texts(Profile("Honza")));
    EXPECT_EQ(Owners(m_keyMap), (std::vector<int>{1, 2, 0, 0, 0}));
}

TEST_F(PlayerSettingsDlgTest, TypingStopsAtEachLimit)
{
    const struct {
        int id;
        std::size_t limit;
    } boxes[] = {{IDC_NICKNAME, 8},       {IDC_REAL_NAME, 30}, {IDC_EMAIL, 30},
                 {IDC_DATE_OF_BIRTH, 10}, {IDC_COUNTRY, 20},   {IDC_CITY, 20}};
    CPlayerSettingsDlg& dlg = Open(1);
    for (const auto& box : boxes) {
        wxTextCtrl* edit = EditOf(dlg, box.id);
        edit->WriteText(wxString(wxUniChar(0x10D), box.limit));  // č: a character, two bytes
        EXPECT_EQ(edit->GetValue().length(), box.limit) << box.id;
        edit->WriteText("x");
        EXPECT_EQ(edit->GetValue().length(), box.limit) << box.id << ": one more is refused";
    }
    Click(dlg, wxID_OK);
    EXPECT_EQ(m_info.name, "čččččččč") << "eight characters are stored whole";
}

TEST_F(PlayerSettingsDlgTest, AnOverlongStoredTextIsShownWholeAndRefusedAtOk)
{
    const struct {
        const char* what;
        CPlayerInfo info;
        int box;  // the box named first, in the order the texts are checked
        int limit;
    } cases[] = {
        {"nickname", Profile("Devítizn9"), IDC_NICKNAME, 8},
        {"full name", Profile("ok", std::string(31, 'r')), IDC_REAL_NAME, 30},
        {"e-mail", Profile("ok", "ok", std::string(40, 'e')), IDC_EMAIL, 30},
        {"date of birth", Profile("ok", "ok", "ok", "01.01.19900"), IDC_DATE_OF_BIRTH, 10},
        {"country", Profile("ok", "ok", "ok", "ok", std::string(21, 'c')), IDC_COUNTRY, 20},
        {"city", Profile("ok", "ok", "ok", "ok", "ok", std::string(299, 'm')), IDC_CITY, 20},
        {"e-mail before nickname", Profile("Devítizn9", "ok", std::string(31, 'e')), IDC_EMAIL, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_info = c.info;
        const std::vector<int> owners = Owners(m_keyMap);
        CPlayerSettingsDlg& dlg = Open(1);
        wxTextCtrl* edit = EditOf(dlg, c.box);
        const wxString whole = edit->GetValue();
        EXPECT_GT(whole.length(), static_cast<std::size_t>(c.limit)) << "shown whole";
        Choose(dlg, IDC_SCHEME, 2);

        std::string message;
        wxTEST_DIALOG(Click(dlg, wxID_OK), ExpectRefusal(&message));
        EXPECT_EQ(message, "Please enter no more than " + std::to_string(c.limit) + " characters.");
        EXPECT_NE(dlg.GetReturnCode(), wxID_OK) << "the dialog stays open";
        EXPECT_EQ(Texts(m_info), Texts(c.info)) << "the record is unchanged";
        EXPECT_EQ(Owners(m_keyMap), owners) << "the bindings are unchanged";

        // The text cannot grow; shortened to the limit, it is taken.
        edit->SetInsertionPointEnd();
        edit->WriteText("z");
        EXPECT_EQ(edit->GetValue(), whole);
        m_info.name = "ok";
        Type(dlg, IDC_NICKNAME, "ok");
        edit->ChangeValue(whole.Left(c.limit));
        Click(dlg, wxID_OK);
        EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
        m_dlg->Destroy();
        m_dlg = nullptr;
        m_keyMap = CKeyMap();
    }
}

TEST_F(PlayerSettingsDlgTest, ReproducesItsTemplate)
{
    CPlayerSettingsDlg& dlg = Open(1);
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Nastavení hráče");
    EXPECT_EQ(dlg.GetClientSize(), dlg.ConvertDialogToPixels(wxSize(276, 189)));
    EXPECT_EQ(Items(dlg, IDC_PLAYER_TYPE), (std::vector<std::string>{"Uživatel", "Počítač"}));

    // Template order, which is the tab order, with the left edges.
    const struct {
        int id;
        int x;
        bool enabled;
    } controls[] = {
        {IDC_NICKNAME, 17, true},       {IDC_PLAYER_TYPE, 149, false},
        {IDC_PLAYER_NUMBER, 247, true}, {IDC_SCHEME, 17, true},
        {IDC_REAL_NAME, 17, true},      {IDC_EMAIL, 135, true},
        {IDC_DATE_OF_BIRTH, 17, true},  {IDC_CITY, 93, true},
        {IDC_COUNTRY, 174, true},       {wxID_OK, 66, true},
        {wxID_CANCEL, 168, true},
    };
    const wxWindowList& children = dlg.GetChildren();
    auto child = children.begin();
    for (const auto& c : controls) {
        wxWindow* w = *child++;
        EXPECT_EQ(w->GetId(), c.id);
        EXPECT_EQ(w->GetPosition().x, dlg.ConvertDialogToPixels(wxPoint(c.x, 0)).x) << c.id;
        EXPECT_TRUE(w->IsShown()) << c.id;
        EXPECT_EQ(w->IsEnabled(), c.enabled) << c.id;
    }
    EXPECT_FALSE(EditOf(dlg, IDC_PLAYER_NUMBER)->IsEditable());
    EXPECT_EQ(dlg.GetDefaultItem(), dlg.FindWindow(wxID_OK));
    EXPECT_EQ(dlg.FindWindow(wxID_CANCEL)->GetLabel(), "Cancel");

    std::vector<std::string> statics;
    for (; child != children.end(); ++child) {
        statics.push_back((*child)->GetLabel().utf8_string());
        if (auto* label = dynamic_cast<wxStaticText*>(*child)) {
            EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << statics.back();
        }
    }
    EXPECT_EQ(statics,
              (std::vector<std::string>{"Detailní informace", "Přezdívka:", "e-mail adresa",
                                        "Datum narození", "Město", "Stát", "Ovládání",
                                        "Klávesa, směr", "Hráč č.:", "Typ hráče:", "Jméno"}));
}

}  // namespace
