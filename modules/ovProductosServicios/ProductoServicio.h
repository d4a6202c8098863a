#pragma once

#include "CardScreen.h"

#include <QHash>

#include <memory>

class QCheckBox;
class QLineEdit;

namespace Ui {
class ProductoServicio;
}

// The card of one product or service: its code and name, type, supplier,
// classification, prices and stock figures; its statistics and its report.
class ProductoServicio : public CardScreen
{
    Q_OBJECT

public:
    // The card of product nId (0: a new one) opened in that mode.
    ProductoServicio(qint32 nId, eCardMode mode, QWidget* parent = nullptr);
    ~ProductoServicio() override;

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;
    bool SaveFormValues() { return Save(); }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void NewRecordValues(QString& sFlds, QString& sVals) override;
    QString BindingSql(qint32 nId, bool bIsNew) const override;
    void AfterSave(qint32 nId, bool bWasNew) override;

private:
    void bindControls();
    void declareTools();
    void classificationClicked(QCheckBox* box, bool checked);
    void newRecord();
    void showReport();
    void showStatistics();
    // The figures that purchasing and invoicing change while the card is
    // open, as the card last read or wrote them.
    void keepPostedFigures();
    QString Where(const char* procedure) const;

    std::unique_ptr<Ui::ProductoServicio> m_ui;
    QHash<QLineEdit*, QString> m_postedFigures;
    bool m_activated = false;
};
