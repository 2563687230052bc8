#include "GameApp.h"

wxIMPLEMENT_APP(CGameApp);
