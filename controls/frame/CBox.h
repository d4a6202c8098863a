#pragma once

#include "TextControl.h"

#include <QColor>
#include <QObject>
#include <QAbstractItemView>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class PictureBox;
class QComboBox;
class QKeyEvent;
class QListWidget;
class QMouseEvent;

// The input behaviours a field gets from the last two letters of its name.
enum eCBoxStyle : qint16 {
    S_BT = 0, // picture box drawn as a push button
    S_BI,     // picture box with an image, acting as a flat button
    S_FR,     // control kept out of the tab order
    S_DW,     // picture box to draw in with the mouse
    S_TX,     // free text; also every unknown suffix
    S_SR,     // combo searched while typing, free text allowed
    S_SN,     // combo searched while typing, list items only
    S_SC,     // accounting sub-account code
    S_LD,     // date "dd/mm/yyyy"
    S_SD,     // month and year "mm/yyyy"
    S_NU,     // whole number
    S_PN,     // number of at most 100, two decimals
    S_PT,     // number of at most 100, three decimals
    S_MN,     // amount of money, two decimals
    S_DE,     // decimal number, two decimals
    S_HM,     // e-mail address
    S_HW,     // web address
    S_HR,     // time "hh:mm"
};

// The behaviour of one data-entry field of a screen, chosen by the suffix
// of its name ("txtFecha_LD", "cboColor_SR", "Aceptar_BT"): the frame
// control makes one per such control when the form loads. It filters and
// completes typed keys, formats the value when the field is left (and when
// the program writes a new text into a text box), paints the focused field
// light blue, shows the field's help in the status bar, turns Return into
// Tab, steps numbers, dates and times with Up and Down, opens the macro,
// calendar or calculator window on F12, searches a combo's list while the
// user types and draws picture boxes as buttons.
//
// It raises no events: it leaves one pending item in Evt ("name|event"),
// which the frame control's tick raises as its own event and empties.
//
// Losing the focus to a pop-up list or to another window is not leaving
// the field; a key counts in a field only when it was pressed there, and
// an auto-repeated key is released once.
class CBox : public QObject
{
    Q_OBJECT
public:
    explicit CBox(QObject* parent = nullptr);

    // ---- public variables ----
    QString sControlName;
    QString sControlType;
    QString sControlHelp;
    qint16 nDigSCta = 0;
    bool bUCase = false;
    bool bFirstToUCase = false;
    bool bAccentsOut = false;
    qint16 nTbLines = 0;
    bool bSelText = true;
    qint16 nMaxLength = 0;
    QString sSearch;
    QString sCboItemToSelect;
    bool bF12Windows = false;
    bool bTxtChangedByUsr = false;
    qint16 nPbDrawWidth = 0;
    qint32 nPbDrawColor = 0;
    bool bCboAutoDropdown = false;
    QString Evt;

    // ---- members ----
    QVariant Setup(QWidget* oFormCurrent, QWidget* Ctl);
    QVariant Style(const QString& sNewStyle);
    bool ReturnIsTab() const { return m_returnIsTab; }
    void setReturnIsTab(bool value) { m_returnIsTab = value; }
    qint16 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 value);
    bool ArrowUpDownIsTabInTextbox() const { return m_arrowIsTab; }
    void setArrowUpDownIsTabInTextbox(bool value) { m_arrowIsTab = value; }
    bool Evt_Set(const QString& sEventName, const QVariantList& vParam = {});
    QVariant Cb_GetItemData();
    void setCb_SetHeight(qint32 value);
    void setCb_SetWidth(qint32 value);
    void setLb_TabStops(const QString& value);
    void setLb_HorizontalScrollBar(qint32 value);

    eCBoxStyle style() const { return m_style; }

    // The address a double-click on an e-mail (S_HM) or web (S_HW) field
    // opens: "mailto:" or "http://" and the text, as one URL whose scheme
    // and parts the text cannot change. Empty when there is none to open.
    static QString AddressOf(eCBoxStyle style, const QString& text);
    QWidget* control() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Kind { NoEvents, TextBox, Label, ComboBox, CheckBox, OptionButton, PictureBoxKind, ListBox };

    void connectEvents();
    void followComboList();
    void styleStep(const QString& suffix);
    void appearanceStep();
    void undoAppearance();

    void gotFocus(Qt::FocusReason reason);
    void lostFocus();
    // byUser: the user leaves the field (not the program writing into it).
    void leavingSteps(bool byUser = false);
    bool keyPressed(QKeyEvent* event);
    void keyReleased(QKeyEvent* event);
    void textBoxKeyDown(qint16& keyCode, qint16 shift);
    void characterSteps(qint16& keyAscii, Qt::KeyboardModifiers modifiers);
    void textChanged();
    void userEdited(const QString& text);
    void comboChanged();
    void labelChanged();
    void changeFlagOnKeyUp(qint16 keyCode, qint16 shift);
    void openF12Window();
    void openAddress();
    void clicked();
    void doubleClicked();
    bool pictureMouse(QMouseEvent* event);
    void pictureKeyDown(qint16 keyCode);
    void pictureKeyUp(qint16 keyCode);
    void drawButton(bool pressed, bool focused);
    void setPictureBorder(int width);
    void paintFocus(bool focused);
    void showStatusHelp();
    void showRefusal(const QString& text);
    void queueIfVisible(const QString& eventName);
    bool replaceApostrophes();

    QPointer<QWidget> m_form;
    QPointer<QWidget> m_control;
    QPointer<QComboBox> m_combo;
    QPointer<QAbstractItemView> m_comboView;
    Kind m_kind = NoEvents;
    eCBoxStyle m_style = S_TX;
    bool m_typing = false;
    bool m_buttonDown = false;
    bool m_leaving = false;
    bool m_returnIsTab = false;
    bool m_arrowIsTab = false;
    qint16 m_borderStyle = 0;
    int m_pictureBorder = 0;
    QString m_textAtFocus;
    QString m_lastText;       // the text box's text after its last change
    int m_columnLimit = 0;    // the one-line text box's length, 0 for none
    bool m_userEdit = false;  // the change being reported is the user's
    QString m_labelText;
    std::optional<QColor> m_rememberedBackColor;
    QSet<int> m_keysDown;
};
