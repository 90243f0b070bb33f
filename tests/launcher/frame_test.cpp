// The frame both layouts share: image 1, the window's shape, title, size and place, and that
// the system can't close it.
#include "launcher/qt/frame_image.h"
#include "launcher/qt/launcher_window.h"
#include "launcher/qt/window_shape.h"
#include "work_folder.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include "launcher/qt/image_button.h"
#include <QScreen>
#include <QtTest>

// Qt Test runs each private slot once per row that its _data partner adds; the partner names the
// columns and the slot reads a row's values with QFETCH.
class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void imageOne_data();
    void imageOne();
    void shape_data();
    void shape();
    void window();
    void closeRequestsAreIgnored();
    void bitmaps();
};

namespace {
// Black is the key colour: frame pixels left black fall outside the window's shape, as the mask
// comparison in window() requires.
const QColor black(0, 0, 0);
}

void FrameTest::imageOne_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    // The outline with both end points of every line, including the top line's end beyond
    // the right side.
    for (QPoint p : {QPoint(1, 1), QPoint(598, 1), QPoint(599, 1), QPoint(598, 200), QPoint(548, 200),
                     QPoint(548, 300), QPoint(548, 400), QPoint(598, 400), QPoint(598, 598), QPoint(1, 598),
                     QPoint(1, 400), QPoint(51, 400), QPoint(51, 300), QPoint(51, 200), QPoint(1, 200)})
        QTest::addRow("blue %d,%d", p.x(), p.y()) << p << frameBlue;
    // Points one step inside the outline, next to its corners and the notches' corners, must be
    // filled green.
    for (QPoint p : {QPoint(280, 120), QPoint(2, 2), QPoint(597, 597), QPoint(52, 201), QPoint(547, 399),
                     QPoint(2, 199), QPoint(2, 401), QPoint(300, 597)})
        QTest::addRow("green %d,%d", p.x(), p.y()) << p << frameGreen;
    // Points in the one-pixel margin and inside the two notches stay black. (1,300) and (598,300)
    // lie on the left and right edges, but between y 200 and 400 the outline turns inward, so they
    // are notch, not line.
    for (QPoint p : {QPoint(0, 0), QPoint(0, 300), QPoint(599, 599), QPoint(300, 599), QPoint(1, 300),
                     QPoint(50, 300), QPoint(549, 300), QPoint(598, 300), QPoint(599, 300)})
        QTest::addRow("black %d,%d", p.x(), p.y()) << p << black;
}

void FrameTest::imageOne()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    // Static, so the image is drawn once and shared by every row.
    static const QImage image = DrawFrameImage();
    QCOMPARE(image.size(), QSize(600, 600));
    QCOMPARE(image.pixelColor(point), colour);
}

void FrameTest::shape_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    const QPoint cutAway[] = {
        QPoint(0, 0), QPoint(599, 0), QPoint(0, 599), QPoint(599, 599),          // corners
        QPoint(300, 0), QPoint(0, 100), QPoint(599, 500), QPoint(300, 599),      // margin
        QPoint(0, 1), QPoint(1, 599),                                            // margin beside the outline
        QPoint(2, 201), QPoint(50, 399), QPoint(25, 300), QPoint(1, 300),        // left notch
        QPoint(549, 201), QPoint(597, 399), QPoint(570, 300), QPoint(598, 300),  // right notch
    };
    // Inside counts the outline itself, the notches' inner edges and the top line's extra end
    // pixel (599,1), so the shape reaches into the margin there.
    const QPoint inside[] = {
        QPoint(1, 1),
        QPoint(598, 598),
        QPoint(300, 300),
        QPoint(51, 300),
        QPoint(548, 300),
        QPoint(1, 200),
        QPoint(1, 400),
        QPoint(598, 200),
        QPoint(2, 2),
        QPoint(597, 100),
        QPoint(20, 199),
        QPoint(580, 401),
        QPoint(599, 1),
    };
    for (QPoint p : cutAway) QTest::addRow("cut away %d,%d", p.x(), p.y()) << p << false;
    for (QPoint p : inside) QTest::addRow("inside %d,%d", p.x(), p.y()) << p << true;
}

void FrameTest::shape()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    // A fresh window for each row, so no row sees another's state.
    LauncherWindow window;
    // The region and the shown image's alpha must agree pixel for pixel: fully opaque inside,
    // fully clear outside.
    QCOMPARE(window.mask().contains(point), inside);
    // Where the platform has no window shapes (Wayland) the pixels alone cut the shape out.
    QCOMPARE(qAlpha(window.ShownImage().pixel(point)), inside ? 255 : 0);
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
}

void FrameTest::window()
{
    LauncherWindow window;
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QString("KROM Launcher v1"));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.size(), QSize(600, 600));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    // The shape is every pixel that isn't the key colour, as a colour mask of Qt's makes it.
    const QPixmap frame = QPixmap::fromImage(window.FrameImage());
    // The window's mask must equal the region built from a black colour mask of its frame image.
    QCOMPARE(window.mask(), QRegion(frame.createMaskFromColor(black, Qt::MaskInColor)));
    // An empty image yields an empty region rather than a full one.
    QCOMPARE(ShapeRegion(QImage()), QRegion());
}

void FrameTest::closeRequestsAreIgnored()
{
    LauncherWindow window;
    window.show();
    // A QCloseEvent starts out accepted, so finding it unaccepted shows that the window's handler
    // ignored it.
    QCloseEvent request;
    QCoreApplication::sendEvent(&window, &request);
    QVERIFY(!request.isAccepted());
    // close() returns false when the close event is ignored, and the window stays shown.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    // CloseForGood is the one way shown here to take the window down.
    window.CloseForGood();
    QVERIFY(!window.isVisible());
}

void FrameTest::bitmaps()
{
    WorkFolder folder;
    // One readable bitmap, one name with no file, and one file with a bitmap signature but a
    // broken body.
    QDir().mkdir("files");
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save("files/Beenden.bmp", "BMP"));
    QFile broken("files/Visit.bmp");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("BM not really a bitmap");
    broken.close();

    LauncherWindow window;
    // The paths use backslashes while the files were written with slashes. The present image still
    // loads, so the window maps both forms to the same file.
    ImageButton* present = window.AddImageButton(1, "files\\Beenden.bmp", QRect(570, 2, 28, 28));
    ImageButton* missing = window.AddImageButton(2, "files\\Updates.bmp", QRect(63, 400, 115, 28));
    ImageButton* unreadable = window.AddImageButton(5, "files\\Visit.bmp", QRect(420, 400, 115, 28));
    QVERIFY(!present->Image().isNull());
    QVERIFY(missing->Image().isNull());
    QVERIFY(unreadable->Image().isNull());
    // Control(id) returns the button added under that id, even when its image failed to load.
    QCOMPARE(window.Control(2), missing);
    QCOMPARE(missing->geometry(), QRect(63, 400, 115, 28));
    // A missing picture yields a label with a null pixmap instead of a failure.
    QVERIFY(window.AddPicture("files\\Logo.bmp", QRect(1, 28, 600, 144))->pixmap().isNull());
}

// QTEST_MAIN creates the application the widgets need and runs every private slot. The moc include
// supplies the Q_OBJECT code.
QTEST_MAIN(FrameTest)
#include "frame_test.moc"
