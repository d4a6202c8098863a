#pragma once

#include <QDialog>

class Ado;
class DbTool;
class QCheckBox;
class QPushButton;

// The data corrections window: rebuilds the rights of every group to every
// module, and deletes every invoice with what hangs on invoices. It works on
// the tool's open connection. Each repair is one transaction: a statement the
// database refuses undoes the whole repair, and the user is told how many
// were refused and the first error.
class FixData : public QDialog
{
    Q_OBJECT

public:
    FixData(DbTool& tool, Ado& ado, QWidget* parent = nullptr);

    QCheckBox* ckReconstruirAccesos = nullptr;
    QCheckBox* ckBorrarFacturas = nullptr;
    QPushButton* cmdAplicar = nullptr;

    // Runs the checked repairs, rights first. Deleting the invoices is asked
    // for first (default No). The window stays open.
    void cmdAplicar_Click();

    // The repairs themselves, without a question. True when the repair was
    // committed; otherwise nothing of it was applied and the failure has
    // been reported.
    bool ReconstruirAccesos();
    bool BorrarFacturas();

protected:
    // Asks the user; the tool's question routine (unattended: No).
    virtual bool Confirm(const QString& text, const QString& title);

private:
    void report(const QString& procedure, const QString& text);

    DbTool& m_tool;
    Ado& m_ado;
};
