#pragma once

#include <string>

// The page shown in place of a failed load; URL and error text are HTML-escaped.
std::string MakeErrorPage(const std::string& failedUrl, const std::string& errorText, int errorCode);
// The page shown when a browser's renderer keeps dying: no more automatic
// reloads, and a link back to |startUrl| for the person.
std::string MakeStoppedPage(const std::string& startUrl);

// At most |maxBytes| of |url|, cut on a character boundary and marked with "…" when cut.
std::string ShortenForDisplay(const std::string& url, size_t maxBytes);
