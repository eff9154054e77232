#pragma once
// Which page of the help (HTML files in the HELP folder) belongs to which
// window: one table by the window's object name. A window without a page of
// its own, or whose page is missing, gets the start page.

#include <QString>

inline constexpr const char* kUvodniStrankaNapovedy = "index.html";

// The page (file name, possibly with an #anchor) for a window; the start
// page when the window has none.
QString StrankaNapovedy(const QString& okno);

// The full path of the window's page in the help folder; the start page when
// the window's file does not exist there; empty when not even that exists.
QString CestaNapovedy(const QString& slozkaNapovedy, const QString& okno);
