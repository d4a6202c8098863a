#pragma once

#include "FrmEnums.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>

class CBox;
class CFrame;
class CResizer;
class CStatusBar;
class CTitleBar;
class FormEvents;
class QComboBox;
class QKeyEvent;
class QTabWidget;
class QTimer;

// The frame control: the widget named "Frm" that every screen carries (the
// MDI host window and the pop-ups too), made by the screen base. It draws
// nothing. It sets the form's controls up at load (captions and tool tips
// translated, data-entry objects, title bar, status bar, resizer, border
// and shape), refuses to close the form before its first activation,
// previews the form's keys, runs the 10 ms tick that raises the screen's
// events, and offers the screens their services (status texts, captions,
// closing, focus, data-entry settings, pop-ups).
//
// Events are signals; connect them directly (the default for objects of one
// thread) so that a handler's change of a reference argument (KeyCode,
// RV_bSuccess) comes back to the frame.
class Frm : public QWidget
{
    Q_OBJECT
public:
    // The milliseconds clock of the tick (evtTimer), replaceable for tests.
    using TickClock = std::function<qint64()>;

    // Made by the screen base with its form as parent; attached to it by
    // Setup when the form loads.
    explicit Frm(QWidget* form);
    ~Frm() override;

    // ---- public variables ----
    QPointer<QWidget> FormCalend;
    bool bBigCalend = false;
    qint32 nAppHWnd = 0;
    // The hosting form; empty on an MDI host window.
    QPointer<QWidget> FormCurrent;

    // ---- attachment and life cycle ----
    // Attaches to the parent form: on an MDI host window records it as the
    // library's MDI host form, else takes the form as FormCurrent with the
    // key preview on. Starts the tick. A second call does nothing.
    void Setup();
    void FormCurrent_Load();
    void FormCurrent_Activate();
    void FormCurrent_QueryUnload(qint16& Cancel, qint16 UnloadMode);
    void FormCurrent_Resize();
    void FormCurrent_Paint();
    void FormCurrent_KeyDown(qint16& KeyCode, qint16& Shift);
    void FormCurrent_KeyPress(qint16& KeyAscii);
    // Releases what the load made; the tick stops.
    void UserControl_Terminate();

    // ---- persisted properties ----
    eFormCurrentState FormCurrentState() const { return m_state; }
    bool ReturnIsTab() const { return m_returnIsTab; }
    void setReturnIsTab(bool value);
    bool StatusBar() const { return m_statusBarWanted; }
    void setStatusBar(bool value) { m_statusBarWanted = value; }
    bool Titlebar_Help() const { return m_titlebarHelp; }
    void setTitlebar_Help(bool value) { m_titlebarHelp = value; }
    QString StatusBarMargins() const { return m_statusBarMargins; }
    void setStatusBarMargins(const QString& value) { m_statusBarMargins = value; }
    QString ResizeCtlsExcepted() const { return m_resizeCtlsExcepted; }
    void setResizeCtlsExcepted(const QString& value) { m_resizeCtlsExcepted = value; }
    eBorderForm Border() const { return m_border; }
    void setBorder(eBorderForm value) { m_border = value; }
    qint32 TimerInterval() const { return m_timerInterval; }
    void setTimerInterval(qint32 value) { m_timerInterval = value; }
    bool F12Windows() const { return m_f12Windows; }
    void setF12Windows(bool value) { m_f12Windows = value; }
    QPixmap PictureTile() const { return m_pictureTile; }
    void setPictureTile(const QPixmap& picture);
    QPixmap PictureShape() const;
    void setPictureShape(const QPixmap& picture);
    QPixmap PictureBkg() const { return m_pictureBkg; }
    void setPictureBkg(const QPixmap& picture);
    QPixmap Titlebar_Left() const { return m_titlebarLeft; }
    void setTitlebar_Left(const QPixmap& picture) { m_titlebarLeft = picture; }
    QPixmap Titlebar_Center() const { return m_titlebarCenter; }
    void setTitlebar_Center(const QPixmap& picture) { m_titlebarCenter = picture; }
    QPixmap Titlebar_Right() const { return m_titlebarRight; }
    void setTitlebar_Right(const QPixmap& picture) { m_titlebarRight = picture; }

    // ---- services for screens ----
    QVariant CBoxProperty_Set(QWidget* Ctl, eCBoxProperty Prop, const QVariant& vValue = QString());
    QVariant CBoxProperty_Get(QWidget* Ctl, eCBoxProperty Prop);
    // bPaintNow: see CStatusBar::PanelText_Set.
    QVariant Sb_PanelText_Set(const QVariant& nPanel, const QVariant& vtText, bool bBold = false, qint32 Color = 0,
                              qint16 Align = 0, qint32 nTimer = 0, bool bPaintNow = true);
    QString Sb_PanelText_Get(const QVariant& nPanel_1or3);
    void Sb_PanelClear(float nPanel = 0);
    void Sb_ProgressValue(const QVariant& nProgress, const QVariant& sTextProgressForPanel1 = QVariant());
    QWidget* ActiveCtlQueue_Get(float n) const;
    bool Sb_IsInProgress() const;
    void setSb_PanelWidth(const QVariant& nPanel, qint32 value);
    void setSb_PanelTextAlign(const QVariant& nPanel_1or3, qint16 value);
    bool DataAltered(bool bReset = false);
    void Ctls_Clear(const QString& sContainer = QString());
    void Ctls_Enable(const QString& sContainer = QString(), bool bEnabled = true,
                     const QString& sTypeOfControlsExcepted = QString(),
                     const QString& sNameOfControlsExcepted = QString());
    void Sb_PanelsTooltips(const QString& sTTPanel1, const QString& sTTPanel2 = QString(),
                           const QString& sTTPanel3 = QString());
    void Sb_PanelsBackColors(qint32 nColorPanel1 = qint32(0x8000000F), qint32 nColorPanel2 = qint32(0x8000000F),
                             qint32 nColorPanel3 = qint32(0x8000000F));
    QVariant FormUnload(bool bMdi = false);
    qint16 UserInput(QWidget* Ctl = nullptr);
    bool IpcMsg(eIpcMsg Action, const QString& Send_sWindowTitle = QString(),
                const QString& Send_sMessage = QString());
    bool IpcCheckMsg();
    void FormDrag();
    void Refresh();
    QVariant Caption(const QString& sMainTitle, const QString& sFirst = QString(), const QString& sSecond = QString(),
                     bool bAppend = false);
    bool DataRequired(bool bShowAdvice = true, QWidget* oContainer = nullptr);
    bool Focus(QWidget* Ctl, bool bForce = false);
    void SSTab_WizardStyle(QTabWidget* SSTab, float nTabChoosed, const QString& sTabCaption = QString());
    qint32 SystemResourcesW98();
    QVariant FormChild_Show(QWidget* oForm);
    QVariant Show_Calculator(QWidget* oTextboxForResult = nullptr);
    QVariant Show_Calendar(QWidget* oControlForResult = nullptr, const QString& sTitle = QString(), bool bBig = false,
                           qint32 dDefault = 0);
    QVariant Show_Chart(const QString& sFields, const QString& sValues, const QString& sTitle = QString(),
                        qint16 nType = 4, QWidget* oChart = nullptr);
    // The same with the labels and values as lists, for labels that hold
    // commas.
    QVariant Show_Chart(const QStringList& labels, const QStringList& values, const QString& sTitle = QString(),
                        qint16 nType = 4, QWidget* oChart = nullptr);
    QVariant TitlebarButton(qint16& nButton);
    void FixBugXp_Combo(QWidget* oForm);
    CBox* CBox_Get(QWidget* Ctl);

    // ---- the tick ----
    // One tick of "TimerFrm" (run every 10 ms from the attachment).
    void TimerFrm_Timer();
    void setTickClock(TickClock clock);
    QTimer* TimerFrm() const { return m_timer; }

    // ---- for the screen base, the walkers and the bars ----
    // The data-entry objects, extensible frames, title bar, status bar and
    // resizer the load made (empty or nullptr before the load and after the
    // release).
    const QList<CBox*>& CBoxes() const { return m_cboxes; }
    const QList<CFrame*>& CFrames() const { return m_cframes; }
    CTitleBar* TitleBar() const { return m_titleBar; }
    CStatusBar* StatusBarObject() const { return m_statusBar; }
    CResizer* Resizer() const { return m_resizer; }
    // The form is an MDI child (its parent is a sub-window of the host).
    bool isMdiChild() const;
    // The form counts as enabled: its window is enabled and no modal window
    // of another form is open over it.
    bool formEnabled() const;
    // The unload mode of the close request now being handled.
    qint16 pendingUnloadMode() const;
    // Called by the screen base right before the screen's own Load handler
    // and after an accepted closing: the form joins and leaves the forms
    // collection.
    void formLoading();
    void formClosed();

signals:
    void evtAfterResize();
    void evtButtonPressed(QString& sControlName);
    void evtLostFocus(QString& sControlName);
    void evtDblClick();
    void evtClick(QString& sControlName);
    void evtKeyDown(qint16& KeyCode, qint16& Shift);
    void evtIpcMsgReceived(QString& sMsg);
    void evtTimer();
    void evtSBarPanelClick(qint16& nPanel);
    void evtTitlebarButtonsClick(qint16& nButton, bool& RV_bSuccess);
    void evtChildUnload(QString& sFormName);
    void evtKeyEscape();
    void evtComboItemFound(QString& sControlName);
    void evtToolClick(QString& sControlName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Attachment, load and closing.
    void attachToMdiHost(QWidget* host);
    void attachToForm(QWidget* form);
    void makeStatusBar();
    void makeTitleBar();
    void SetupControls();
    void setupControl(QWidget* control, quint8& toolButtonCount);
    void translateTexts(QWidget* control);
    void Shape_Make();
    bool closeMdiHostChildren();
    void paintBackground();

    // Seams of the data-entry behaviour, the extensible frames and the
    // resizer (Frm_Fields.cpp).
    void makeDataEntryObject(QWidget* control);
    void makeExtensibleFrame(QWidget* frame, const QString& tag);
    void makeResizer(QWidget* form, const QString& excepted);
    void releaseFieldObjects();
    void Events_CBox();
    void copyReturnIsTabToFields();
    QVariant applyCBoxProperty(QWidget* Ctl, eCBoxProperty Prop, const QVariant& vValue);
    QVariant readCBoxProperty(QWidget* Ctl, eCBoxProperty Prop);
    CBox* findCBox(QWidget* Ctl) const;
    bool selectListItem(QWidget* Ctl, const QString& value);

    // The bars (Frm_Bars.cpp).
    void Events_CStatusbar();
    void Events_CTitlebar();
    void makeToolButton(QWidget* image, quint8 number);
    void refreshStatusBar();
    void titleBarCaption(const QString& caption, bool append);
    void releaseBars();

    // Messages between programs (Frm_Popups.cpp).
    void stopListening();

    // Keyboard (Frm_Keyboard.cpp).
    bool previewKey(QWidget* receiver, QKeyEvent* event, bool shortcutOverride);
    bool previewCharacter(QWidget* receiver, QKeyEvent* event);
    void runKeyDown(QKeyEvent* event);
    bool belongsToForm(const QWidget* widget) const;
    bool keyPreviewOn(const QWidget* receiver) const;
    void startDbUpgrade();
    void openHelp();

    // Tick.
    void raiseTimerEvent();
    void ActiveCtlQueue_Set();
    void noticeCountdown();

    eFormCurrentState m_state = fcs_Loaded;
    bool m_attached = false;
    bool m_returnIsTab = true;
    bool m_statusBarWanted = true;
    bool m_titlebarHelp = true;
    QString m_statusBarMargins;
    QString m_resizeCtlsExcepted;
    eBorderForm m_border = bf_Standard;
    qint32 m_timerInterval = 300;
    bool m_f12Windows = true;
    QPixmap m_pictureTile;
    QPixmap m_pictureBkg;
    QPixmap m_titlebarLeft;
    QPixmap m_titlebarCenter;
    QPixmap m_titlebarRight;
    QPixmap m_pictureShape;

    QList<CBox*> m_cboxes;
    // The hosting form's combo boxes, found at load, for the tick's clean-up.
    QList<QPointer<QComboBox>> m_formCombos;
    QList<CFrame*> m_cframes;
    CTitleBar* m_titleBar = nullptr;
    CStatusBar* m_statusBar = nullptr;
    CResizer* m_resizer = nullptr;
    QPointer<QWidget> m_shapeBox;
    QTimer* m_timer = nullptr;
    bool m_listening = false;

    qint32 m_noticeCountdown = 0;
    qint32 m_noticePanel = 0;
    qint64 m_lastTimerEvent = 0;
    std::array<QPointer<QWidget>, 3> m_activeCtlQueue;
    TickClock m_clock;

    bool m_closingByCode = false;
    // Set while the MDI host window asks its screens to close.
    bool m_hostClosing = false;
    // The key the preview last handled (see previewKey), until its release.
    struct PreviewedKey
    {
        bool valid = false;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        const QKeyEvent* shortcutOverride = nullptr;
        const QKeyEvent* press = nullptr;
        bool swallowed = false;
    };
    PreviewedKey m_previewedKey;
    bool m_resendingKey = false;
};
