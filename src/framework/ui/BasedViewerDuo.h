#pragma once
// A list with a second grid of the current record's rows under it (partners
// and their delivery places, preprint sets and their rows). The detail grid
// follows the main grid, always has its factory columns and its own record
// commands and editor.

#include "BasedViewer.h"

class QSplitter;

class TFoBasedViewDuo : public TFoBasedView {
    Q_OBJECT
public:
    TFoBasedViewDuo(QWidget* parent, const QString& jmenoOkna);

    rSQL_Dataset BaseSqlSetSub;
    TFoBasedMemEdit* EditMemFormSub = nullptr;
    ModelMrizky* BaseDataSetSub = nullptr;
    MrizkaSeznamu* ViewDataGridSub = nullptr;
    QString SqlSmazaniSub;

    int aktualniRadekSub() const;
    QVariant aktualniHodnotaSub(const QString& pole) const;
    // Reopens the detail for the main grid's current record.
    void obnovitDetail();

public slots:
    virtual void NovySub();
    virtual void KopirovatSub();
    virtual void EditovatSub();
    virtual void SmazatSub();


protected:
    virtual void VytvoritEditorDetailu() = 0;
    virtual void NacistDetailDoEditoru();
    virtual RozlozeniSloupcu TovarniRozlozeniDetailu() const;
    // The detail grid always shows its factory columns.
    void PoSestaveniSloupcu() override;
    void NastavitDetailSql(const QString& pohled, const QString& tabulka, const QString& orderByDefault);
    virtual void PoZmeneDetailu();

    QWidget* GroupSpodniBox = nullptr;

private:
    void otevritDetailANajit(const QVariant& id);
    QSplitter* m_splitter = nullptr;
};
