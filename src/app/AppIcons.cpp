#include "AppIcons.h"

#include "AppIcon128Png.h"
#include "AppIcon16Png.h"
#include "AppIcon24Png.h"
#include "AppIcon256Png.h"
#include "AppIcon32Png.h"
#include "AppIcon48Png.h"
#include "AppIcon64Png.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cstddef>

namespace {

struct CIconImage {
    const unsigned char* pData;
    std::size_t nSize;
};

// The program's icon in every size drawn, so that the title bar, the task
// bar and the window switcher each take a sharp one.
constexpr CIconImage kAppIcons[] = {
    {kAppIcon16Png, kAppIcon16PngSize},   {kAppIcon24Png, kAppIcon24PngSize},
    {kAppIcon32Png, kAppIcon32PngSize},   {kAppIcon48Png, kAppIcon48PngSize},
    {kAppIcon64Png, kAppIcon64PngSize},   {kAppIcon128Png, kAppIcon128PngSize},
    {kAppIcon256Png, kAppIcon256PngSize},
};

}  // namespace

wxIconBundle AppIcons()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxIconBundle icons;
    for (const CIconImage& image : kAppIcons) {
        wxMemoryInputStream stream(image.pData, image.nSize);
        icons.AddIcon(stream, wxBITMAP_TYPE_PNG);
    }
    return icons;
}
