#include "Translate.h"

#include <libintl.h>

namespace res {

const char* Translate(const char* czech)
{
    // The empty text is the catalog's header, never a text of the game.
    if (czech == nullptr || *czech == '\0')
        return "";
    return dgettext(kTextDomain, czech);
}

}  // namespace res
