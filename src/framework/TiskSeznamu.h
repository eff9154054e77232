#pragma once
// How a list prints: "Výběr náhledu" (the report catalogue of the list's group
// over the rows it shows) and the one-record print of its current row. The list
// framework only calls these; the report windows fill them in when the program
// starts (InstalovatTiskSeznamu). Not filled in, a list prints nothing.

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// `rodic` is the list window: the dialog and the preview open over it and
// stay with it above the main window.
struct TiskSeznamu {
    // The catalogue of report group `skupina` over the list's where clause.
    std::function<void(short skupina, const QString& sqlWhere, QWidget* rodic)> vyberSestav;
    // Report idReport over the record with that ID; whether it printed.
    std::function<bool(int idReport, const QVariant& id, QWidget* rodic)> tiskZaznamu;
    // Report idReport over the rows of the list's filter ("WHERE ..." or
    // empty: the whole list); whether it printed.
    std::function<bool(int idReport, const QString& sqlWhere, QWidget* rodic)> tiskPodleFiltru;
};

// The printing the lists go through.
TiskSeznamu& tiskSeznamu();
// Replaces it; an empty struct leaves the lists without printing.
void NastavitTiskSeznamu(TiskSeznamu tisk);
