/*
 * Binds a screen's table of tools to their images and runs a tool by name or Ctrl letter. Setup
 * stores the table and binds each named tool's image, and a click comes back through Run, so
 * clicks, names and letters share one path.
 */
#include "ScreenTools.h"

#include "G.h"
#include "ToolImage.h"

#include "Frm.h"
#include "ImageBox.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QBoxLayout>

ScreenTools::ScreenTools(QWidget* screen) : m_screen(screen) {}

void ScreenTools::Setup(QBoxLayout* row, const QVector<Tool>& tools)
{
    m_tools = tools;
    for (const Tool& tool : std::as_const(m_tools)) {
        if (tool.sName.isEmpty())
            continue;
        ImageBox* image = m_screen->findChild<ImageBox*>(tool.sName);
        if (!image && row) {
            image = ToolImage::Make(m_screen, tool.sName, tool.sToolTip);
            row->addWidget(image);
        }
        if (image)
            bind(image, tool);
    }
    if (row)
        row->addStretch();
}

void ScreenTools::bind(ImageBox* image, const Tool& tool) const
{
    image->setStretch(true);
    image->setCursor(Qt::PointingHandCursor);
    if (image->toolTip().isEmpty())
        image->setToolTip(tool.sToolTip);
    // The handler captures this object and looks the tool up by name at click time, so this object
    // must outlive the image's clicks.
    ToolImage::OnClick(image, [this, name = tool.sName]() { Run(name); });
}

bool ScreenTools::Run(const QString& sName) const
{
    for (const Tool& tool : m_tools) {
        // A single character is matched against the letter in either case: "p" and "P" both run
        // the tool with key P.
        const bool byKey = sName.size() == 1 && !tool.cCtrlKey.isNull()
                           && sName.at(0).toUpper() == tool.cCtrlKey.toUpper();
        if (!byKey && (tool.sName.isEmpty() || sName != tool.sName))
            continue;
        try {
            if (tool.Run)
                tool.Run();
        } catch (const Q4Error&) {
            G::ErrorLog(m_screen->objectName() + QStringLiteral("::Frm_evtToolClick"));
        }
        // True means the tool was found, even when its action failed or it has none.
        return true;
    }
    return false;
}

void ScreenTools::Status(Frm* frm, const QString& sSpanish, bool bBold, qint32 nColor, qint32 nTicks)
{
    frm->Sb_PanelText_Set(1, G::Ado().Translate(sSpanish), bBold, nColor, 0, nTicks);
}

bool ScreenTools::BeginActivation(Frm* frm, QWidget* screen)
{
    if (frm->FormCurrentState() != fcs_Loaded)
        return false;
    G::SetupStatusBar(frm);
    if (G::gbExpandedForms)
        screen->window()->showMaximized();
    return true;
}
