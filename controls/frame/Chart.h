#pragma once

#include "ScreenForm.h"

#include <QPointer>

class ChartControl;
class ImageBox;
class PrintDocument;
class QLabel;

// The chart window: its chart control Chart1, filled by ChartFill, with
// title images that step the chart type, print the chart and show a short
// help, a double click on a series that recolours it, and a title that
// drags the window and maximizes it on a double click.
class Chart : public ScreenDialog
{
    Q_OBJECT

public:
    explicit Chart(QWidget* parent = nullptr);

    ChartControl* Chart1() const { return m_chart; }
    QLabel* titleLabel() const { return m_title; }

    static qint16 RedFromRGB(qint32 color) { return qint16(color & 0xFF); }
    static qint16 GreenFromRGB(qint32 color) { return qint16((color >> 8) & 0xFF); }
    static qint16 BlueFromRGB(qint32 color) { return qint16((color >> 16) & 0xFF); }

    void nextChartType();
    // The chart's picture at the top-left corner of a page on the default
    // printer; a notice when there is no printer.
    void printChart();
    // The page that printChart sends.
    PrintDocument chartPrintDocument() const;
    void showHelp();
    void recolorSeries(int series);
    void maximizeOrRestore();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();

    QLabel* m_title = nullptr;
    ImageBox* m_nextType = nullptr;
    ImageBox* m_print = nullptr;
    ImageBox* m_help = nullptr;
    ImageBox* m_maximize = nullptr;
    ImageBox* m_close = nullptr;
    ChartControl* m_chart = nullptr;
};
