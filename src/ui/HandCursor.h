// The hand cursor over the program's links, made once per run.
#pragma once

class wxCursor;

// Null when the display has no hand cursor: the caller keeps its own then.
const wxCursor* HandCursor();
