// Driving the settings dialogs in tests: their controls by id, user actions
// as the events the controls send, modal runs through wxTEST_DIALOG, and a
// store that records the profiles loaded and saved.
#pragma once

#include "GameStore.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The dialog's control `id` of type T; a missing one ends the test.
template <class T>
T* ControlOf(wxWindow& dlg, int id)
{
    auto* control = dynamic_cast<T*>(dlg.FindWindow(id));
    if (control == nullptr)
        throw std::logic_error("the dialog has no such control: " + std::to_string(id));
    return control;
}

inline wxChoice* ComboOf(wxWindow& dlg, int id) { return ControlOf<wxChoice>(dlg, id); }

inline wxTextCtrl* EditOf(wxWindow& dlg, int id) { return ControlOf<wxTextCtrl>(dlg, id); }

// The selected item's text; "" for none.
inline std::string Shown(wxWindow& dlg, int id)
{
    wxChoice* combo = ComboOf(dlg, id);
    return combo->GetSelection() < 0 ? std::string() : combo->GetStringSelection().utf8_string();
}

inline std::vector<std::string> Items(wxWindow& dlg, int id)
{
    std::vector<std::string> items;
    for (const wxString& item : ComboOf(dlg, id)->GetStrings())
        items.push_back(item.utf8_string());
    return items;
}

inline std::string TextOf(wxWindow& dlg, int id)
{
    return EditOf(dlg, id)->GetValue().utf8_string();
}

// The user picks item `n` of a combo box.
inline void Choose(wxWindow& dlg, int id, int n)
{
    wxChoice* combo = ComboOf(dlg, id);
    ASSERT_NE(combo, nullptr) << "combo " << id;
    combo->SetSelection(n);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetInt(n);
    event.SetString(combo->GetString(n));
    event.SetEventObject(combo);
    combo->ProcessWindowEvent(event);
}

// The user replaces the text of an edit box.
inline void Type(wxWindow& dlg, int id, const std::string& text)
{
    wxTextCtrl* edit = EditOf(dlg, id);
    edit->Clear();
    edit->WriteText(wxString::FromUTF8(text));
}

inline void Click(wxWindow& dlg, int id)
{
    wxWindow* button = dlg.FindWindow(id);
    ASSERT_NE(button, nullptr) << "button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

inline bool Shows(wxWindow& dlg, int id) { return dlg.FindWindow(id)->IsShown(); }

// A modal run of dialog T: it is initialised as showing it would, then
// `drive` acts on it and says what the run returns (the dialog's return
// code once a button ended it).
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T&)> drive) : m_drive(std::move(drive)) {}

protected:
    int OnInvoked(T* dlg) const override
    {
        dlg->InitDialog();
        return m_drive(*dlg);
    }

private:
    std::function<int(T&)> m_drive;
};

// The message box that refuses an over-long text: `seen` gets its text.
class ExpectRefusal : public wxExpectModalBase<wxMessageDialog, ExpectRefusal> {
public:
    explicit ExpectRefusal(std::string* seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        *m_seen = dlg->GetMessage().utf8_string();
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxICON_EXCLAMATION);
        return wxID_OK;
    }

private:
    std::string* m_seen;
};

// Profiles by player number, with every load and save recorded in order
// ("load 2", "save 1").
class RecordingStore : public IGameStore {
public:
    void LoadSettings(GameSettings&) override {}
    void SaveSettings(const GameSettings&) override {}
    void LoadProfile(int player, CPlayerProfile& info) override
    {
        calls.push_back("load " + std::to_string(player));
        auto found = profiles.find(player);
        if (found == profiles.end())
            return;
        info = found->second;
    }
    void SaveProfile(int player, const CPlayerProfile& info) override
    {
        calls.push_back("save " + std::to_string(player));
        profiles[player] = info;
    }
    void LoadOnlineSettings(OnlineSettings&) override {}

    std::map<int, CPlayerProfile> profiles;
    std::vector<std::string> calls;
};
