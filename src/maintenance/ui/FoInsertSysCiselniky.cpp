/*
 * Shows a fixed label and a progress bar while the system codebooks are refilled; the caller
 * advances the bar through prubeh, which also processes pending events so the window repaints
 * during the caller's long work.
 */
#include "FoInsertSysCiselniky.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFoInsertSysCiselniky::TFoInsertSysCiselniky(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FoInsertSysCiselniky"));
    setWindowTitle(QStringLiteral("Vyplnění systémových číselníků aplikace"));
    // Only the title is shown, with no close button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* l = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Vyplňuji systémové číselníky aplikace"), this);
    l->addWidget(text);
    m_prubeh = new QProgressBar(this);
    m_prubeh->setObjectName(QStringLiteral("ProgressBar1"));
    l->addWidget(m_prubeh);
    setMinimumWidth(420);
}

void TFoInsertSysCiselniky::prubeh(int pozice, int maximum)
{
    // A maximum of 0 is raised to 1 so the bar stays an ordinary bar, because Qt draws a 0..0
    // range as a busy indicator.
    m_prubeh->setMaximum(std::max(maximum, 1));
    m_prubeh->setValue(pozice);
    QApplication::processEvents();
}
