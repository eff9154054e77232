#pragma once
// The structure check at start-up and before a forced transfer: the database
// must carry the structure version this program requires.

#include <QString>

#include <functional>

class TDM1;

// Answers whether the program may go on. otevritPrevod(soucasna, pozadovana)
// opens the transfer dialog and returns false when the transfer could not be
// started (it has then said why). priStartu: the question is asked at start-up (a
// refusal then explains itself and shows the support contact).
bool KontrolaVerzeStruktury(TDM1& dm, bool ForcePrevod, bool priStartu,
                            const std::function<bool(short, short)>& otevritPrevod = {});

// The text of the technical-support contact window.
QString TextTechnickePodpory();

// Whether the program's file version differs (ignoring case) from the one
// that last closed the database.
bool JeNovaVerzeProgramu(const QString& verzeProgramu, const QString& lastVersionExe);
