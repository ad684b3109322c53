#pragma once

#include <string>

// The page shown in place of a failed load; URL and error text are HTML-escaped.
std::string MakeErrorPage(const std::string& failedUrl, const std::string& errorText, int errorCode);
