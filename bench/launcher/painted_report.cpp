// Linked beside the launcher's own main into launcher_startup_probe: notes the time the
// process reaches its start (static initialisation, right before main), and once the launcher
// window has been painted for the first time writes one line
//   krom-launcher-painted <start ns> <painted ns>
// (steady clock, the same in every process) to standard output and ends the event loop, so
// that main goes on through its own end path.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {
long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const long long startNs = NowNs();

class PaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen && event->type() == QEvent::Paint && watched->inherits("LauncherWindow")) {
            seen = true;
            // Runs once this paint, with the children painted in the same pass, is done.
            QTimer::singleShot(0, [] {
                std::printf("krom-launcher-painted %lld %lld\n", startNs, NowNs());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool seen = false;
};

// Called by QCoreApplication's constructor, the first thing the launcher's main does.
void WatchPaints()
{
    QCoreApplication::instance()->installEventFilter(new PaintWatch(QCoreApplication::instance()));
}
}

Q_COREAPP_STARTUP_FUNCTION(WatchPaints)
