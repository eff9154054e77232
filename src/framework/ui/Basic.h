#pragma once
// Base of the program's own windows: remembers its geometry in formsize.ini
// (section = the window's component name) and the rights row found by its
// last action-right check.

#include "data/Prava.h"

#include <QDialog>

class TFoBasic : public QDialog {
    Q_OBJECT
public:
    explicit TFoBasic(QWidget* parent = nullptr);
    ~TFoBasic() override;

    rSeznamPravRole FormSeznamPravRole;

    // The action right of the current user for a module; remembers the row.
    bool MuzeProvest(const QString& modul, const QString& akce);

    // A window shown again (an editor is reused for every record) opens where
    // it was when it was hidden, brought back onto a screen when that place
    // is no longer on one.
    void setVisible(bool visible) override;

protected:
    // Restores the stored size: maximised, or centred with the stored size.
    void obnovitGeometrii();
    // Folder of the local settings files (the program folder).
    static QString slozkaNastaveni();

private:
    QRect m_posledniMisto;   // frame geometry when last hidden
};
