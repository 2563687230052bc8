#include "AboutDlg.h"

#include "AppIcons.h"
#include "DialogTemplate.h"
#include "StringTable.h"
#include "Translate.h"
#include "Version.h"
#include "WebAddress.h"

#include <wx/button.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

constexpr int kBarWidth = 249;
constexpr int kBarHeight = 4;

// A text of the box in the player's language.
wxString Tr(const char* czech) { return wxString::FromUTF8(res::Translate(czech)); }

}  // namespace

wxBitmap CAboutDlg::SeparatorBitmap()
{
    const wxColour blue(0, 0, 255), yellow(255, 255, 0), navy(0, 0, 128);
    const wxColour rows[kBarHeight] = {blue, yellow, blue, navy};
    wxImage image(kBarWidth, kBarHeight);
    for (int y = 0; y < kBarHeight; ++y)
        for (int x = 0; x < kBarWidth; ++x) {
            const wxColour& c = x == kBarWidth - 1 ? navy : rows[y];
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    return wxBitmap(image);
}

CAboutDlg::CAboutDlg(wxWindow* parent, const OnlineSettings& online, IUrlOpener* opener,
                     const BeepHandler& beep)
    : m_pEMailLink(new CHyperLink(online.strContactEMail, CHyperLink::Kind::Mail, opener, beep)),
      m_pHomePageLink(new CHyperLink(HomePageAddress(online), CHyperLink::Kind::Web, opener, beep))
{
    // A password in the address is for the browser, not for the screen.
    m_strHomePage = WithoutUserInfo(HomePageAddress(online));
    m_strEMail = online.strContactEMail;

    Create(parent, wxID_ANY, Tr(N_("About Glidex")), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    SetClientSize(ConvertDialogToPixels(wxSize(198, 130)));
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

    // In the template's order, which is also the tab order.
    new wxStaticBitmap(this, wxID_ANY, AppIcons().GetIcon(wxSize(32, 32)), at(17, 15),
                       size(20, 20));
    new wxStaticText(this, wxID_ANY, Tr(N_("Glidex Version ")) + kGlidexVersion, at(61, 7),
                     size(119, 8), wxST_NO_AUTORESIZE);
    new wxStaticText(this, wxID_ANY, Tr(N_("Šiřte volně, bez záruky.")), at(61, 80), size(119, 8),
                     wxST_NO_AUTORESIZE);
    auto* ok = new wxButton(this, wxID_OK, Tr(N_("OK")), at(61, 109), size(50, 14));
    KeepOwnLabel(ok);
    ok->SetDefault();
    new wxStaticText(this, wxID_ANY, Tr(N_("Hru pro vás připravil tým Torvane.")), at(61, 22),
                     size(130, 9), wxST_NO_AUTORESIZE);
    m_pEMailLink->Create(this, IDC_EMAIL_LINK, wxString::FromUTF8(m_strEMail), at(61, 41),
                         size(121, 9), wxBORDER_SUNKEN | wxST_NO_AUTORESIZE);
    m_pHomePageLink->Create(this, IDC_HOMEPAGE_LINK, wxString::FromUTF8(m_strHomePage), at(61, 60),
                            size(121, 10), wxBORDER_SUNKEN | wxST_NO_AUTORESIZE);
    new wxStaticBitmap(this, wxID_ANY, SeparatorBitmap(), at(16, 94));
    ok->SetFocus();
    CentreOnScreen();
}
