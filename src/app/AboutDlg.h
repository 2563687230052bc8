// The About box "About Glidex": the icon, the version, the maker, the two
// clickable addresses (contact e-mail and home page), the separator bar, OK.
#pragma once

#include "HyperLink.h"
#include "OnlineSettings.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <string>

constexpr int IDC_HOMEPAGE_LINK = 1045;
constexpr int IDC_EMAIL_LINK = 1046;

class CAboutDlg : public wxDialog {
public:
    // The addresses are those of `online`; the links open through `opener`
    // and beep with `beep` when that fails.
    CAboutDlg(wxWindow* parent, const OnlineSettings& online, IUrlOpener* opener,
              const BeepHandler& beep = {});

    CHyperLink& EMailLink() { return *m_pEMailLink; }
    CHyperLink& HomePageLink() { return *m_pHomePageLink; }

    // The separator bar: 249 x 4 pixels, rows blue, yellow, blue, navy, with
    // a navy last pixel on each row.
    static wxBitmap SeparatorBitmap();

private:
    std::string m_strHomePage;
    std::string m_strEMail;
    CHyperLink* m_pEMailLink;  // owned by the dialog once created
    CHyperLink* m_pHomePageLink;
};
