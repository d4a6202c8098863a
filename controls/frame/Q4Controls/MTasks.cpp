/*
 * Gives the control library its utilities: many calls pass straight to the object library, while
 * searching, list and combo handling, sub-account codes and program starts are worked out here.
 * Texts and the date language come from the data object kept by CEntry and are asked for on each
 * use, so the showing of notices depends on CEntry::Setup having handed one in.
 */
#include "Q4Controls/MTasks.h"

#include "Q4Controls/CEntry.h"

#include "DesktopOpener.h"
#include "IniFile.h"
#include "MTasks.h"
#include "Notice.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace Q4Controls::MTasks {

namespace {

constexpr qsizetype iniValueLimit = 510;

// Raises error 91 when there is no data object, even when called for a notice.
QString translated(const char* spanishText)
{
    return CEntry::Translate(QString::fromUtf8(spanishText));
}

} // namespace

QString IniRead(const QString& file, const QString& section, const QString& key)
{
    const QString value = CUniversal().File_IniRead(file, section, key);
    return value.left(iniValueLimit);
}

qint16 IniWrite(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return CUniversal().File_IniWrite(file, section, key, value);
}

// The leading :: picks the global function of the same name; without it the call would find this
// one and recurse without end. The same holds for the other wrappers written this way.
void RaiseWithContext(const QString& procedure, const QString& detail, const Q4Error& error)
{
    ::RaiseWithContext(procedure, detail, error);
}

QVariant Fmt_Nu(const QVariant& value, float decimals, bool sqlForm)
{
    return ::Fmt_Nu(value, decimals, sqlForm);
}

QVariant Fmt_DateTime(qint16 format, const QVariant& value)
{
    // "09:30" has 5 characters and goes on to the conversion; "9:30" has 4 and gives the empty
    // text.
    if (format == efd_Time_StrToNum && vbText(value).size() != 5)
        return QStringLiteral("");
    // Checked before the cast, so that only numbers within eFmtDate reach the conversion; others
    // give an invalid QVariant.
    if (format < efd_Time_NumToStr || format > efd_Date_Str8ToStr10)
        return QVariant();
    return ::Fmt_DateTime(static_cast<eFmtDate>(format), value, CEntry::Lang());
}

void Str_SplitBidimensional(qint16 index, const QString& text, VbArray2D& arrayToLoad, const QString& separator)
{
    CUniversal().Str_SplitBidimensional(index, text, arrayToLoad, separator);
}

QString SplitAndGet(const QString& text, const QString& delimiter, qint16 index)
{
    return CUniversal().Str_SplitAndGet(text, delimiter, index);
}

QString WindowsFolder() { return CUniversal().OS_DirWindows(); }
QString TempFolder() { return CUniversal().OS_DirTemp(); }
QString DirsUp(const QString& path, qint16 dirsUp) { return CUniversal().File_DirsUp(path, dirsUp); }
void WaitSeconds(double seconds) { ::WaitSeconds(seconds); }

QVariant ArraySum(QVariantList& values, bool leaveOutNegative)
{
    return CUniversal().Arr_Sum(values, leaveOutNegative);
}

qint16 ArraySearch(const QVariantList& values, const QVariant& value)
{
    const bool numeric = vbIsNumeric(value);
    const QString sought = vbText(value).toUpper();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& element = values.at(i);
        // Two numeric values are compared as numbers, so "05" matches 5. If either is not numeric,
        // the upper-cased texts must be equal.
        if (numeric && vbIsNumeric(element)) {
            if (vbVal(vbText(element)) == vbVal(vbText(value)))
                return qint16(i);
        } else if (vbText(element).toUpper() == sought) {
            return qint16(i);
        }
    }
    return -1;
}

qint16 SystemResourcesCheck(bool showMessage)
{
    return 0;
}

bool InIde()
{
    return CUniversal().OS_InIDE(CEntry::App());
}

bool OpenFileWithOffice(qint16 program, const QString& filePath, const QString& programPath)
{
    try {
        if (filePath.isEmpty() || !FileExistsCheck(filePath, 0, false)) {
            Notice::show(QMessageBox::Critical, translated("Aviso"), translated("Archivo no encontrado."));
            return false;
        }
        if (programPath.isEmpty() || programPath == QLatin1String("0")) {
            static const char* const programs[] = {"Internet Explorer", "Word", "Excel"};
            // A program number outside 0 to 2 leaves the name empty instead of reading past the
            // array.
            const QString name = program >= 0 && program <= 2 ? QString::fromUtf8(programs[program]) : QString();
            Notice::show(QMessageBox::Critical, translated("Aviso"),
                         translated("No puede encontrar la ruta del ") + name);
            return false;
        }
        // The file reaches the program as one argument, whatever it holds.
        if (!DesktopOpener::startProgram(programPath, {filePath}))
            throw Q4Error(errFileNotFound, QStringLiteral("File not found"));
        // A failed start is thrown as a Q4Error only to reach the handler below, which shows the
        // notice and returns false; callers see no exception for it.
        return true;
    } catch (const Q4Error&) {
        Notice::show(QMessageBox::Warning, translated("Aviso"),
                     translated("La ruta de Excel, Word o Internet Explorer es incorrecta."));
        return false;
    }
}

// Rewrites the box in place: trimmed, completed, or emptied when the code cannot be valid. "AUTO"
// in any case is left standing. A digits value of 0 is changed to 8 in the caller's variable as
// well, but only once the code has passed the first two checks.
void SubAccountComplete(QLineEdit* textBox, qint16& digits)
{
    QString text = textBox->text().trimmed();
    textBox->setText(text);
    if (text.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0)
        return;
    // Codes beginning with 8 or 9 are refused; a leading letter counts as 0 and passes this check.
    if (!text.isEmpty() && vbVal(text.left(1)) > 7) {
        textBox->clear();
        return;
    }
    if (digits == 0)
        digits = 8;
    if (text.contains(QLatin1Char('.'))) {
        // The extra 1 makes up for the point that is replaced. With 8 digits "430.5" has 5
        // characters, so 4 zeros take the point's place and give "43000005".
        const qsizetype zeros = qMax<qsizetype>(0, digits + 1 - text.size());
        text.replace(QLatin1Char('.'), QString(zeros, QLatin1Char('0')));
    }
    // A code of the wrong length cannot name a sub-account, however it was
    // typed; only "0" stands for none.
    if (text != QLatin1String("0") && text.size() != digits)
        text.clear();
    textBox->setText(text);
}

void ComboDropDownShow(QComboBox* combo)
{
    combo->showPopup();
}

qint64 ListItemDataGet(QWidget* listOrCombo)
{
    auto dataOf = [](const QVariant& data) { return data.isValid() ? data.toLongLong() : 0; };
    if (auto* combo = qobject_cast<QComboBox*>(listOrCombo)) {
        if (combo->currentIndex() != -1)
            return dataOf(combo->itemData(combo->currentIndex()));
        // Reached when nothing is selected, as when text was typed into an editable combo. The
        // loop runs on after a match, which is why the last equal item wins.
        qint64 found = 0;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i) == combo->currentText())
                found = dataOf(combo->itemData(i));
        return found;
    }
    if (auto* list = qobject_cast<QListWidget*>(listOrCombo)) {
        if (list->currentRow() != -1)
            return dataOf(list->item(list->currentRow())->data(Qt::UserRole));
        return 0;
    }
    // A null pointer ends here too, since qobject_cast returns null for it.
    throw Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
}

// Enter (13), Escape (27) and Backspace (8) return true with the key untouched. For other
// characters the typed part plus the new one is looked up, and the rest of the item found is put
// in and selected. With "Madrid" in the list, "M" shows "Madrid" with "adrid" selected; a
// following "a" drops that selection and looks up "Ma".
bool ComboAutoComplete(QComboBox* combo, qint16& keyCode, bool freeTextAllowed)
{
    if (keyCode == 0)
        return false;
    if (keyCode == 13 || keyCode == 27 || keyCode == 8)
        return true;
    QLineEdit* edit = combo->lineEdit();
    const QString text = combo->currentText();
    const int selStart = edit ? edit->selectionStart() : -1;
    const int selLength = edit ? edit->selectedText().size() : 0;
    const QString sought = (selLength > 0 ? text.left(edit->cursorPosition() < selStart ? edit->cursorPosition()
                                                                                          : selStart)
                                          : text)
                           + QChar(keyCode);
    // Zeroed through the reference before the branches, so the caller sees the key as used whether
    // or not an item matches.
    keyCode = 0;
    // MatchStartsWith alone ignores case, so "ma" finds "Madrid" too; the first such item is
    // taken.
    const int found = combo->findText(sought, Qt::MatchStartsWith);
    if (found != -1) {
        combo->setCurrentIndex(found);
        if (edit)
            edit->setSelection(int(sought.size()), int(combo->itemText(found).size() - sought.size()));
        return true;
    }
    if (freeTextAllowed) {
        if (edit) {
            edit->setText(sought);
            edit->setCursorPosition(int(sought.size()));
        }
        return false;
    }
    // The refused character is left out of the typed part. After "Ma" in "Madrid", an "x" with no
    // match selects from position 2 again, so "drid" stays open to the next key. The length may
    // run past the end; Qt stops at the last character.
    if (edit)
        edit->setSelection(int(sought.size()) - 1, int(edit->text().size()));
    return false;
}

} // namespace Q4Controls::MTasks
