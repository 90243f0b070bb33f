#include "launcher/qt/main_layout.h"

#include "common/cp1252.h"
#include "launcher/qt/decorations.h"
#include "launcher/qt/frame_image.h"
#include "launcher/qt/launcher_window.h"

#include <QLabel>
#include <QPainter>
#include <QTextOption>

namespace {
// A static text whose lines break at spaces and, where one word alone is wider than the panel,
// inside the word, so a long name is never cut off at the right edge.
class PanelLabel : public QLabel {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        // The text area of a framed label: half an "x" in from the frame at the left and top.
        const int indent = fontMetrics().horizontalAdvance(u'x') / 2;
        const QRect area = contentsRect().adjusted(indent, indent, 0, 0);
        QTextOption layout(Qt::AlignLeft | Qt::AlignTop);
        layout.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextDirection(Qt::LeftToRight);
        painter.setClipRect(contentsRect());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(QRectF(area), text(), layout);
    }
};

// Static, multi-line and left-aligned, white on the frame's green, with a sunken border.
QLabel* MakePanel(const std::string& text)
{
    auto* panel = new PanelLabel;
    panel->setTextFormat(Qt::PlainText);  // a name like "<b>" is shown as typed
    panel->setText(QString::fromStdString(Cp1252ToUtf8(text)));
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->setWordWrap(true);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, frameGreen);
    colours.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(colours);
    return panel;
}
}

void AddMainControls(LauncherWindow& window, const std::string& panelText)
{
    AddButtonsStripsAndLogo(window, mainButtons);
    // The panel is a picture-like static: no id of its own that could raise an action.
    QLabel* panel = MakePanel(panelText);
    panel->setParent(&window);
    panel->setObjectName("lastGamePanel");
    panel->setGeometry(ToQRect(panelPlace));
}
