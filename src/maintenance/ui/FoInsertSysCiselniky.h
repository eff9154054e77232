#pragma once
#include <QDialog>

class QProgressBar;

// The window shown while the system codebooks are refilled.
class TFoInsertSysCiselniky : public QDialog {
    Q_OBJECT
public:
    explicit TFoInsertSysCiselniky(QWidget* parent = nullptr);
    void prubeh(int pozice, int maximum);

private:
    QProgressBar* m_prubeh;
};
