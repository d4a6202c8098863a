#pragma once

#include "SmallDialog.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class Docs;
}

// The documents window: the letter templates of the session's language
// folder under Docs that carry one listing's letter ("Name.k.odt"), and a
// chosen one merged with that listing's rows into a new document that the
// desktop's word processor opens. The window stays open for another.
// The caller gives the listing: the suite's two (a pet with its owner and
// its vet, letter "m"; the clinic, letter "q") or one of its own.
class Docs : public SmallDialog
{
    Q_OBJECT

public:
    enum eListing : qint16 {
        dl_Mascota = 0,
        dl_Empresa = 1,
    };

    // What the window lists and merges: the letter its templates carry
    // between the first two points of their name, and the statement that
    // gives the merge's rows (its column names are the merge fields).
    struct Listing
    {
        QChar letter;
        QString mergeSql;
    };

    explicit Docs(QWidget* parent = nullptr);
    ~Docs() override;

    // Lists the templates of the listing and keeps it. The caller then
    // shows the window modally.
    void Setup(const Listing& listing);
    // The same for one of the suite's two kinds and the pet id (text,
    // unused for the company).
    void Setup(qint16 listing, const QString& ref);

    // Merges the selected template; nothing without a selection.
    void Aceptar();

    // A pet with its owner and its vet, by the pet id as text.
    static Listing PetListing(const QString& ref);
    // The clinic's company row, without its web account.
    static Listing CompanyListing();
    // The suite's kind 0 (pet) or 1 (company).
    static Listing ListingOf(qint16 listing, const QString& ref);

    // The language folder of the templates, empty for a language without
    // one (the list then stays empty).
    static QString TemplateFolder(const QString& sDocsPath, const QString& sLang);
    // The name a template file is listed under for the kind letter, empty
    // when the file is not a template of that kind.
    static QString ListedName(const QString& sFileName, QChar kindLetter);
    // The statement of the merge of one of the suite's two kinds.
    static QString MergeSql(qint16 listing, const QString& ref);

    // The template files listed, in the list's order.
    QStringList listedFiles() const;

protected:
    void Form_Activate() override;

private:
    void Frm_evtButtonPressed(QString& sControlName);

    std::unique_ptr<Ui::Docs> ui;
    QString m_folder;
    Listing m_listing;
};
