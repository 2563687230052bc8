// Replacing a file so that it is never seen half-written and survives a
// crash or a power cut: a temporary file in the same directory, synced,
// renamed over the old one, and the directory synced.
#pragma once

#include <string>

// Replaces the file at path by bytes; false when the old file (or nothing)
// is still there, with the reason (an errno value) in *pError. The new file
// keeps the permissions of the old one; a new file is readable by its owner
// alone. With bKeepOld, what is at path is first kept as path + ".bad"; when
// that is not possible, nothing is replaced.
bool ReplaceFile(const std::string& path, const std::string& bytes, bool bKeepOld,
                 int* pError = nullptr);

// The file a path names once its symbolic links are followed (dotfile
// managers link the settings file into a repository of their own), so that
// it is the target that gets replaced and not the link. A link that points
// nowhere yet names the file to be made; a loop, or more than 40 links,
// leaves the path as it is.
std::string ResolveLinks(const std::string& path);
