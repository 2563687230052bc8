// Reading a settings file's bytes and turning them into a wxFileConfig,
// keeping whatever can be read and telling whether that was all of it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class wxFileConfig;

// A settings file larger than this is taken as damaged: it is not read.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

struct ConfigText {
    std::string strBytes;  // the bytes that could be read
    bool bExists = false;  // something is at the path (a file, a directory, ...)
    bool bWhole = true;    // every byte of a regular file was read
};

// Reads the file at path. Nothing there (or no directory above it) is an
// empty, whole text; a file that cannot be opened, is no regular file or
// fails while being read gives the bytes read so far and bWhole false. A
// file over kMaxConfigBytes gives no bytes and bWhole false.
ConfigText ReadConfigText(const std::string& path);

// Parses UTF-8 text into a config that expands no environment variables.
// A byte-order mark at the start is no part of the text.
// Lines holding a NUL byte or bytes that are no UTF-8 are left out, and lines
// wxFileConfig rejects are ignored; either clears bWhole. Logs nothing.
std::unique_ptr<wxFileConfig> ParseConfigText(const std::string& bytes, bool& bWhole);

// A new config holding every value of source (groups and entries), without
// its comments and the lines it could not read.
std::unique_ptr<wxFileConfig> CopyConfigValues(wxFileConfig& source);

// The config as UTF-8 text; false when it could not be written out.
bool ConfigToText(wxFileConfig& config, std::string& bytes);
