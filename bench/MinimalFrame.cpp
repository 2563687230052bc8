// The yardstick for the game's start-up time and memory: the smallest
// wxWidgets program with a frame.
#include <wx/app.h>
#include <wx/frame.h>

class CMinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "minimal"))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(CMinimalApp);
