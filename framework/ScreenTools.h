#pragma once

#include <QChar>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class Frm;
class ImageBox;
class QBoxLayout;
class QWidget;

// The tools of a screen, declared as a table: each has an image of the
// suite's icon set named after it (the form's own image of that name when it
// has one, else one made through ToolImage into the tools row; none for a
// tool with no name), a Ctrl letter that runs it as well, and what it does.
// The frame raises a tool by the image's name or by the letter; a click on
// the image runs it the same way. Lists and cards share it.
class ScreenTools
{
public:
    struct Tool
    {
        QString sName;
        QString sToolTip;
        QChar cCtrlKey;
        std::function<void()> Run;
    };

    explicit ScreenTools(QWidget* screen);

    // The screen's tools; the images made for them go into row, followed by
    // a stretch (nullptr: only images the form already holds take part).
    void Setup(QBoxLayout* row, const QVector<Tool>& tools);
    // Runs the tool of that name or Ctrl letter; a failure goes to the error
    // log as "<screen>::Frm_evtToolClick". False when there is no such tool.
    bool Run(const QString& sName) const;
    const QVector<Tool>& Tools() const { return m_tools; }

    // A notice in the first panel of a screen's status bar, translated,
    // cleared after nTicks of the frame's timer (0: it stays).
    static void Status(Frm* frm, const QString& sSpanish, bool bBold = false, qint32 nColor = 0, qint32 nTicks = 0);

    // The start of a screen's activation that lists and cards share: on
    // the first one (the frame still loaded) the status bar is set up and
    // the host window maximized when the user expands screens, and True
    // comes back; every later activation returns False at once.
    static bool BeginActivation(Frm* frm, QWidget* screen);

private:
    void bind(ImageBox* image, const Tool& tool) const;

    QPointer<QWidget> m_screen;
    QVector<Tool> m_tools;
};
