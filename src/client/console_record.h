#pragma once

#include <string>

// One console-log record: four CR LF lines, line feeds in the texts stored as CR LF.
std::string ComposeConsoleRecord(const std::string& message, const std::string& source, int line);

// Appends |record| with a single write; false when the file cannot be opened.
bool AppendRecord(const std::string& path, const std::string& record);
