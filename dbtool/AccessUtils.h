#pragma once

#include <QDialog>

#include <memory>

class AccessUtils_helper;
class Ado;
class DbTool;
class QPushButton;

// The window of the embedded database's utilities: empty the database, fill
// it with an initial data set, write a data set from its rows. It refuses to
// work on the server engine. Emptying and filling are asked for first
// (default No); a failure is reported and the window stays open.
class AccessUtils : public QDialog
{
    Q_OBJECT

public:
    // On the server engine the refusal is shown and `refused()` is true
    // (the window then closes at once when shown); otherwise the tool's
    // connection is opened on the database file.
    AccessUtils(DbTool& tool, Ado& ado, QWidget* parent = nullptr);
    ~AccessUtils() override;

    bool refused() const { return m_refused; }
    int exec() override;

    QPushButton* cmdDeleteData = nullptr;
    QPushButton* cmdDataES = nullptr;
    QPushButton* cmdDataEN = nullptr;
    QPushButton* cmdUsarDataES = nullptr;
    QPushButton* cmdUsarDataEN = nullptr;

    void cmdDeleteData_Click();
    void cmdDataXX_Click(const QString& code);
    void cmdUsarDataXX_Click(const QString& languageCode);

protected:
    // Asks the user: the tool's question routine (unattended: No).
    virtual bool Confirm(const QString& text);

private:
    DbTool& m_tool;
    std::unique_ptr<AccessUtils_helper> m_helper;
    bool m_refused = false;
};
