// Replacing a file so that it is never seen half-written and survives a
// crash or a power cut: a temporary file in the same directory, synced,
// renamed over the old one, and the directory synced.
#pragma once

#include <string>

// Replaces the file at path by bytes; false when the old file (or nothing)
// is still there. With bKeepOld, what is at path is first kept as
// path + ".bad"; when that is not possible, nothing is replaced.
bool ReplaceFile(const std::string& path, const std::string& bytes, bool bKeepOld);
