#pragma once
// The application error handler: every error that no operation handles ends
// here. It shows the error in the application's error box and appends it to
// the event log. The silent abort (TichePreruseni) is dropped without a trace.
// The handler never ends the program and never throws.

#include <QString>

#include <exception>

// The application title: the caption of the application's own message boxes.
QString TitulekAplikace();

// The window name logged when the window concerned is not known.
QString NeznameOkno();

// The message of an error as the user reads it: the database's message for a
// database error, what() for other exceptions (UTF-8), a general text for
// anything else.
QString TextChyby(std::exception_ptr chyba);

// True for the silent abort.
bool JeTichePreruseni(std::exception_ptr chyba);

// Shows the error (caption TitulekAplikace(), error icon) through dialogy()
// and logs it with the window's name and caption; an empty formName stands for
// "Neznámé aktuální okno". A silent abort is ignored; when the log cannot be
// written the event is lost without another message.
void ZpracovatChybu(std::exception_ptr chyba, const QString& formName = {}, const QString& formCaption = {});
// The same for an error known only by its message.
void ZpracovatChybu(const QString& zprava, const QString& formName = {}, const QString& formCaption = {});
