#pragma once

#include <QString>

// The page shown for a debugged script's output: the response headers in front of it are put
// into an HTML comment, from the first line to the line naming the content type text/html (and
// every other line naming it gets the comment's end too). When the headers name no text/html, the
// comment ends with the header block; output without a header block keeps all its lines shown.
QString XdebugOutputPage(const QString &output);
