#include "CachingStyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FrameCase
{
    const char* name;
    QSize size;
    QStyle::State state;
    QPoint at;
};

// The largest difference of one colour channel between two images.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

QImage panelDrawnBy(const QStyle& style, const FrameCase& c, const QPalette& palette, const QTransform& transform)
{
    QImage image(c.size + QSize(c.at.x(), c.at.y()) + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.color(QPalette::Window));
    QStyleOptionFrame option;
    option.rect = QRect(c.at, c.size);
    option.state = c.state;
    option.palette = palette;
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth);
    QPainter painter(&image);
    painter.setTransform(transform);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter);
    return image;
}

} // namespace

// A field's frame from the cache has the pixels the base style draws, in
// every state and wherever the field sits (the focused frame's two strokes,
// blended into the pixmap first, may round two levels in 255 apart); a
// painter that does not copy pixels one to one gets the base style's drawing.
TEST(CachingStyleTest, FramesLookAsTheBaseStyleDrawsThem)
{
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CachingStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken;
    const FrameCase cases[] = {
        {"plain", {180, 24}, on, {0, 0}},
        {"focused", {180, 24}, on | QStyle::State_HasFocus, {3, 5}},
        {"read-only", {90, 22}, on | QStyle::State_ReadOnly, {7, 1}},
        {"disabled", {90, 22}, QStyle::State_Sunken, {0, 2}},
        {"tall", {60, 120}, on, {1, 1}},
    };
    QPalette tinted = QApplication::palette();
    tinted.setColor(QPalette::Window, QColor(200, 180, 120));
    tinted.setColor(QPalette::Highlight, QColor(20, 120, 40));
    for (const QPalette& palette : {QApplication::palette(), tinted})
        for (const FrameCase& c : cases)
            for (const QTransform& transform : {QTransform(), QTransform::fromTranslate(2, 3),
                                                QTransform::fromScale(1.5, 1.5)}) {
                const QImage expected = panelDrawnBy(*plain, c, palette, transform);
                for (int pass = 0; pass < 2; ++pass) // drawn, then copied from the cache
                    EXPECT_LE(largestDifference(panelDrawnBy(cached, c, palette, transform), expected), 2)
                        << c.name << " pass " << pass << " scale " << transform.m11();
            }
}

TEST(CachingStyleTest, InstallWrapsTheApplicationStyleOnce)
{
    CachingStyle::Install();
    QStyle* installed = QApplication::style();
    ASSERT_NE(qobject_cast<CachingStyle*>(installed), nullptr);
    CachingStyle::Install();
    EXPECT_EQ(QApplication::style(), installed);
    QLineEdit edit;
    EXPECT_EQ(edit.style(), installed);
    // Under a style sheet the application's style is wrapped, and stays ours.
    qApp->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    QStyle* wrapped = QApplication::style();
    CachingStyle::Install();
    EXPECT_EQ(QApplication::style(), wrapped);
    qApp->setStyleSheet(QString());
}

// The title-bar icons are the base style's, read once and shared after.
TEST(CachingStyleTest, TitleBarIconsAreTheBaseStylesReadOnce)
{
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CachingStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    for (QStyle::StandardPixmap icon : {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton,
                                        QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton,
                                        QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarShadeButton}) {
        const QIcon expected = plain->standardIcon(icon, nullptr, &window);
        const QIcon first = cached.standardIcon(icon, nullptr, &window);
        EXPECT_EQ(first.availableSizes(), expected.availableSizes()) << int(icon);
        for (const QSize& size : {QSize(16, 16), QSize(32, 32)})
            EXPECT_EQ(first.pixmap(size).toImage(), expected.pixmap(size).toImage()) << int(icon);
        EXPECT_EQ(cached.standardIcon(icon, nullptr, &window).cacheKey(), first.cacheKey()) << int(icon);
    }
}
