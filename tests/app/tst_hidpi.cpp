#include "appointments/colourpicker.h"
#include "runningprogram.h"
#include "schedule/gridpainter.h"
#include "schedule/plannergrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// The program on a double-density screen (QT_SCALE_FACTOR=2, set before the application starts):
// everything is drawn at the screen's own resolution, at twice the size of an ordinary screen.

namespace {

// The box around the dark pixels (text, frames) of `rect` in `image`, in device pixels.
QRect inkBox(const QImage &image, const QRect &rect)
{
    QRect box;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 80)
                box |= QRect(x, y, 1, 1);
    return box;
}

// What `widget` paints on an ordinary screen, one device pixel per logical pixel.
QImage renderedAtOne(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    widget->render(&image);
    return image;
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

    std::unique_ptr<RunningProgram> program;

private slots:
    void init()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        // GIVEN the program on three resources with an appointment on today's column
        program = std::make_unique<RunningProgram>(3);
        QVERIFY(program->started());
        program->addAppointment(QDateTime(RunningProgram::today, QTime(9, 0)),
            QDateTime(RunningProgram::today, QTime(11, 0)), 0, QStringLiteral("Eftersyn"));
        program->control<QPushButton>(QStringLiteral("bMultiUser"))->click();
    }
    void cleanup() { program.reset(); }

    void theWindowIsDrawnAtTheScreensResolution()
    {
        const QPixmap shot = program->window().grab();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.size(), program->window().size() * 2);
    }

    // Grid lines stay one device pixel of the line colour between cells of the open-cell
    // texture; an enlarged picture would smear them into grey bands.
    void gridLinesAndTextureAreSharp()
    {
        PlannerGrid &grid = program->grid();
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.cellRect(1, 4);
        const int x = 2 * cell.center().x();
        const QList<QRgb> texture { qRgb(0xF7, 0xF7, 0xF7), qRgb(0xEE, 0xEE, 0xEE), qRgb(0xFF, 0xFF, 0xFF) };
        const QRgb line = GridLook::lines.rgb() | 0xFF000000;
        int lineRows = 0;
        for (int y = 2 * cell.top() - 4; y <= 2 * cell.bottom() + 4; ++y) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000;
            if (pixel == line)
                ++lineRows;
            else
                QVERIFY2(texture.contains(pixel),
                    qPrintable(QStringLiteral("blended pixel %1 at y %2").arg(pixel, 8, 16).arg(y)));
        }
        QCOMPARE(lineRows, 2);
    }

    // The banner's caption, a month calendar and an appointment's caption keep their size relative
    // to the window: at twice the resolution their ink is twice as wide and high, none cut off.
    void textsKeepTheirProportions_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("banner") << "AdvPanel3";
        QTest::newRow("month calendar") << "Calender1";
        QTest::newRow("appointment block") << "block";
    }
    void textsKeepTheirProportions()
    {
        QFETCH(QString, what);
        QWidget *widget = what == QLatin1StringView("block") ? program->grid().viewport()
                                                             : program->control<QWidget>(what);
        QVERIFY(widget);
        QRect area = widget->rect();
        if (what == QLatin1StringView("block")) {
            QCOMPARE(program->shownBlocks().size(), 1);
            area = program->grid().itemRect(program->rows().value(0).key).adjusted(2, 2, -2, -2);
            QVERIFY(!area.isEmpty());
        }
        const QRect one = inkBox(renderedAtOne(widget), area);
        const QRect two = inkBox(widget->grab().toImage(), QRect(area.topLeft() * 2, area.size() * 2));
        QVERIFY(!one.isEmpty());
        // Glyphs are hinted for each size, so text runs a few percent off the exact double.
        const auto doubled = [](int atTwo, int atOne) { return qAbs(atTwo - 2 * atOne) <= 4 + atOne / 20; };
        QVERIFY2(doubled(two.width(), one.width()) && doubled(two.height(), one.height()),
            qPrintable(QStringLiteral("%1x%2 at 1, %3x%4 at 2")
                           .arg(one.width())
                           .arg(one.height())
                           .arg(two.width())
                           .arg(two.height())));
    }

    // The colour list's swatches have a picture for this screen, not an enlarged small one.
    void colourSwatchesAreSharp()
    {
        ColourPicker picker;
        const QPixmap swatch = picker.itemIcon(0).pixmap(QSize(12, 12), 2.0);
        QCOMPARE(swatch.devicePixelRatio(), 2.0);
        QCOMPARE(swatch.size(), QSize(24, 24));
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
