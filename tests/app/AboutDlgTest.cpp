// The About box: its texts, the two links (targets, colours, hand cursor,
// click), the separator bar's pixels, and the beep when the opener cannot
// start.
#include "AboutDlg.h"
#include "StringTable.h"
#include "UrlOpener.h"
#include "WxTestSupport.h"
#include "XdgUrlOpener.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CRecordingOpener : public IUrlOpener {
public:
    bool Open(const std::string& target) override
    {
        opened.push_back(target);
        return starts;
    }
    std::vector<std::string> opened;
    bool starts = true;
};

class AboutDlgTest : public testing::Test {
protected:
    void SetUp() override { Open("http://klub.example/glidex/", "hraci@glidex.example"); }

    // The About box of these addresses, its links opening through `opener`
    // (the recording one when null).
    void Open(const std::string& homePage, const std::string& mail, IUrlOpener* opener = nullptr)
    {
        if (m_dlg)
            m_dlg->Destroy();
        OnlineSettings online;
        online.strHomePageAddress = homePage;
        online.strContactEMail = mail;
        m_dlg = new CAboutDlg(nullptr, online, opener ? opener : &m_opener, [this] { ++m_nBeeps; });
    }
    // The default About box, its links opening through `opener`.
    void OpenWith(IUrlOpener& opener)
    {
        Open("http://klub.example/glidex/", "hraci@glidex.example", &opener);
    }
    void TearDown() override
    {
        m_dlg->Destroy();
        wxTheApp->ProcessIdle();
    }

    static void Click(wxWindow* link)
    {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.m_x = 3;
        event.m_y = 3;
        event.m_leftDown = true;
        event.SetEventObject(link);
        link->ProcessWindowEvent(event);
    }

    std::vector<std::string> StaticTexts() const
    {
        std::vector<std::string> texts;
        for (wxWindow* child : m_dlg->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                texts.push_back(text->GetLabel().utf8_string());
        return texts;
    }

    CRecordingOpener m_opener;
    int m_nBeeps = 0;
    CAboutDlg* m_dlg = nullptr;
};

TEST_F(AboutDlgTest, ShowsTheVersionTheMakerAndTheTwoAddresses)
{
    EXPECT_EQ(m_dlg->GetTitle(), "About Glidex");
    const std::vector<std::string> texts = StaticTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Glidex Version 1.02");
    EXPECT_FALSE(texts[1].empty()) << "the legal notice";
    EXPECT_NE(texts[2].find("Torvane"), std::string::npos) << "the maker";

    CHyperLink& mail = m_dlg->EMailLink();
    CHyperLink& home = m_dlg->HomePageLink();
    EXPECT_EQ(mail.GetId(), IDC_EMAIL_LINK);
    EXPECT_EQ(home.GetId(), IDC_HOMEPAGE_LINK);
    EXPECT_EQ(mail.GetLabel(), "hraci@glidex.example");
    EXPECT_EQ(mail.Target(), "mailto:hraci@glidex.example");
    EXPECT_EQ(home.GetLabel(), "http://klub.example/glidex/");
    EXPECT_EQ(home.Target(), "http://klub.example/glidex/");
    EXPECT_LT(mail.GetPosition().y, home.GetPosition().y) << "the e-mail link is the upper one";
    for (CHyperLink* link : {&mail, &home}) {
        EXPECT_EQ(link->Colour(), wxColour(50, 28, 255));
        EXPECT_EQ(link->GetForegroundColour(), wxColour(50, 28, 255));
        EXPECT_FALSE(link->GetFont().GetUnderlined());
        EXPECT_EQ(link->GetFont(), m_dlg->GetFont()) << "the dialog's own font";
    }
    auto* ok = dynamic_cast<wxButton*>(m_dlg->FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetLabel(), "OK");
}

TEST_F(AboutDlgTest, TheSeparatorBarIsBlueYellowBlueNavyWithANavyEnd)
{
    wxStaticBitmap* bar = nullptr;
    for (wxWindow* child : m_dlg->GetChildren())
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child))
            if (bitmap->GetBitmap().GetSize() == wxSize(249, 4))
                bar = bitmap;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSize(), wxSize(249, 4)) << "the control takes the bitmap's own size";
    const wxImage image = bar->GetBitmap().ConvertToImage();
    const wxColour rows[] = {{0, 0, 255}, {255, 255, 0}, {0, 0, 255}, {0, 0, 128}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 249; ++x) {
            const wxColour expected = x == 248 ? wxColour(0, 0, 128) : rows[y];
            const wxColour got(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            ASSERT_EQ(got, expected) << "pixel " << x << ", " << y;
        }
}

TEST_F(AboutDlgTest, AClickOpensTheTargetAndTurnsTheLinkPurple)
{
    Click(&m_dlg->EMailLink());
    Click(&m_dlg->HomePageLink());
    const std::vector<std::string> expected = {"mailto:hraci@glidex.example",
                                               "http://klub.example/glidex/"};
    EXPECT_EQ(m_opener.opened, expected);
    EXPECT_EQ(m_dlg->EMailLink().Colour(), wxColour(128, 0, 128));
    EXPECT_EQ(m_dlg->EMailLink().GetForegroundColour(), wxColour(128, 0, 128));
    EXPECT_EQ(m_dlg->HomePageLink().Colour(), wxColour(128, 0, 128));
    EXPECT_EQ(m_nBeeps, 0);
}

TEST_F(AboutDlgTest, WhenXdgOpenCannotStartTheLinkBeepsAndKeepsItsColour)
{
    CXdgUrlOpener xdg;
    OpenWith(xdg);
    const std::string path = std::getenv("PATH");
    setenv("PATH", "/nonexistent-glidex-dir", 1);
    Click(&m_dlg->HomePageLink());
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(m_nBeeps, 1);
    EXPECT_EQ(m_dlg->HomePageLink().Colour(), wxColour(50, 28, 255));
}

// The kind of link decides the target, not an "@" in its text; a password
// in the home page's address is not shown.
TEST_F(AboutDlgTest, TheContactLinkIsMailAndTheHomePageAWebPageWhateverTheyHold)
{
    Open("http://club:secret@klub.example/glidex/", "hraci");
    EXPECT_EQ(m_dlg->HomePageLink().GetLabel(), "http://klub.example/glidex/");
    EXPECT_EQ(m_dlg->HomePageLink().Target(), "http://club:secret@klub.example/glidex/");
    EXPECT_EQ(m_dlg->EMailLink().Target(), "mailto:hraci");
    Click(&m_dlg->HomePageLink());
    EXPECT_EQ(m_opener.opened, std::vector<std::string>{"http://club:secret@klub.example/glidex/"});
}

// xdg-open started, then found no program for the address: the window does
// not wait for it, and its failure beeps like a failed start.
TEST_F(AboutDlgTest, AnOpenerThatEndsWithAFailureBeepsAndKeepsTheColour)
{
    namespace fs = std::filesystem;
    const fs::path bin = fs::temp_directory_path() / ("glidex-about-" + std::to_string(getpid()));
    fs::create_directories(bin);
    CXdgUrlOpener xdg;
    OpenWith(xdg);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    for (int status : {3, 0}) {
        SCOPED_TRACE(status);
        {
            std::ofstream(bin / "xdg-open") << "#!/bin/sh\nsleep 0.2\nexit " << status << "\n";
        }
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        m_nBeeps = 0;
        Click(&m_dlg->HomePageLink());
        EXPECT_EQ(m_dlg->HomePageLink().Colour(), wxColour(50, 28, 255)) << "not waited for";
        if (status != 0) {
            EXPECT_TRUE(PumpUntil([&] { return m_nBeeps == 1; }, 5000));
            EXPECT_EQ(m_dlg->HomePageLink().Colour(), wxColour(50, 28, 255));
        } else {
            EXPECT_TRUE(PumpUntil(
                [&] { return m_dlg->HomePageLink().Colour() == wxColour(128, 0, 128); }, 5000));
            EXPECT_EQ(m_nBeeps, 0);
        }
    }
    setenv("PATH", path.c_str(), 1);
    fs::remove_all(bin);
}

TEST_F(AboutDlgTest, TheLinksShowTheHandCursor)
{
    for (CHyperLink* link : {&m_dlg->EMailLink(), &m_dlg->HomePageLink()}) {
        wxSetCursorEvent event(2, 2);
        event.SetEventObject(link);
        link->ProcessWindowEvent(event);
        ASSERT_TRUE(event.HasCursor());
        EXPECT_TRUE(event.GetCursor().IsOk());
    }
}

}  // namespace
