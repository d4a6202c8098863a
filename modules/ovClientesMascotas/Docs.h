#pragma once

#include "ScreenForm.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class Docs;
}

// The documents window: the letter templates of the session's language
// folder under Docs, of one kind (0 a pet's documents, template letter "m";
// 1 the clinic's, letter "q"), and a chosen one merged with the pet, its
// owner and its vet, or with the company's data, into a new document that
// the desktop's word processor opens. The window stays open for another.
class Docs : public ScreenDialog
{
    Q_OBJECT

public:
    enum eListing : qint16 {
        dl_Mascota = 0,
        dl_Empresa = 1,
    };

    explicit Docs(QWidget* parent = nullptr);
    ~Docs() override;

    // Lists the templates of the kind and keeps the pet id (text, unused
    // for the company). The caller then shows the window modally.
    void Setup(qint16 listing, const QString& ref);

    // Merges the selected template; nothing without a selection.
    void Aceptar();

    // The language folder of the templates, empty for a language without
    // one (the list then stays empty).
    static QString TemplateFolder(const QString& sDocsPath, const QString& sLang);
    // The name a template file is listed under for the kind letter, empty
    // when the file is not a template of that kind.
    static QString ListedName(const QString& sFileName, QChar kindLetter);
    // The statement of the merge's one row.
    static QString MergeSql(qint16 listing, const QString& ref);

    // The template files listed, in the list's order.
    QStringList listedFiles() const;

protected:
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Frm_evtButtonPressed(QString& sControlName);
    QChar kindLetter() const;

    std::unique_ptr<Ui::Docs> ui;
    QString m_folder;
    qint16 m_listing = dl_Mascota;
    QString m_ref;
};
