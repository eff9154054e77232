// The peer of the start-up benchmark: a minimal Qt program that shows one
// dialog with a title, two line edits and two buttons, and waits.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog d;
    d.setWindowTitle(QStringLiteral("Dialog peer"));
    auto* f = new QFormLayout(&d);
    f->addRow(QStringLiteral("Jméno"), new QLineEdit(&d));
    f->addRow(QStringLiteral("Heslo"), new QLineEdit(&d));
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    f->addRow(b);
    d.show();
    return app.exec();
}
