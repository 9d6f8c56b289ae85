// Start of the real program until its window is mapped on an X server, against a minimal Qt
// Widgets window that this benchmark shows itself, started the same way in the same run. Each
// start is a new process on a private Xvfb server with a settings store of its own, so every
// program start is a first start (samples recorded, output folder stored).
//
// A third start shows the program's own window as its constructor builds it, with the skin, the
// title, the icon and the list column, but without the rest of the start-up: it tells how much
// of the program's time is what Qt takes to show these controls and how much is the program's
// own work.
#include "app/appearance.h"
#include "app/form1.h"
#include "app/twips.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "platform/desktop/qt_prompts.h"
#include "platform/desktop/start_up_warm_up.h"
#include "platform/system/settings_store.h"
#include "support/find_control.h"
#include "support/statistics.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {
constexpr int Runs = 21;
constexpr double TargetRatio = 1.25;
const char* const MinimalWindowArgument = "--minimal-window";
const char* const ControlsWindowArgument = "--controls-window";
const QString Title = QStringLiteral("Reelwright Converter Software");

// The baseline: a plain window of the same size and title, and nothing else.
int ShowMinimalWindow(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(Title);
    window.setFixedSize(536, 446);
    window.show();
    return QApplication::exec();
}

// The program's window and what it looks like, started as quickly as the program starts it, but
// without the settings store, the cursor file, the samples record and the restored options.
int ShowControlsWindow(int argc, char* argv[]) {
    StartUpWarmUp warmUp;
    QApplication application(argc, argv);
    warmUp.wait();
    QtPrompts prompts;
    SettingsStore settings(QDir::temp().filePath(QStringLiteral("never-written.ini")));
    Form1 window({prompts, settings, QStringLiteral(REEL_PROGRAM_DIR), [] { std::_Exit(0); }});
    ApplySkin(window);
    window.setWindowTitle(Title);
    QImageReader icon(QStringLiteral(":/icons/reelwright-converter-48.png"), "PNG");
    icon.setAutoDetectImageFormat(false);
    window.setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    window.fileList().addColumn(QStringLiteral("MP4 File(s)"));
    Find<FileListView>(window, "ListView1")->header()->resizeSection(0, TwipsToPixels(7000));
    window.showCentred();
    return QApplication::exec();
}

struct Xvfb {
    QProcess server;
    QString display;

    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        for (int number = 90; number < 140; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            display = QStringLiteral(":%1").arg(number);
            server.start(program, {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                   QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                   QStringLiteral("tcp")});
            server.waitForStarted();
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            for (int wait = 0; wait < 100 && server.state() == QProcess::Running; ++wait) {
                if (QFile::exists(socket))
                    return true;
                QThread::msleep(50);
            }
            server.kill();
            server.waitForFinished();
        }
        return false;
    }
    ~Xvfb() {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(3000);
        }
    }
};

// The title a window carries, as set before it is mapped.
QString WindowName(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

// Milliseconds from the start of the process until a window with the title is mapped; negative
// when that does not happen within ten seconds.
double TimeToMapped(xcb_connection_t* connection, const QString& program,
                    const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double ms = -1;
    const int fd = xcb_get_file_descriptor(connection);
    while (ms < 0 && timer.elapsed() < 10000) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            timeval wait{0, 20000};
            select(fd + 1, &readable, nullptr, nullptr, &wait);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const double at = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (WindowName(connection, mapped->window) == Title)
                ms = at;
        }
        std::free(event);
    }
    process.kill();
    process.waitForFinished();
    return ms;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], MinimalWindowArgument) == 0)
        return ShowMinimalWindow(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], ControlsWindowArgument) == 0)
        return ShowControlsWindow(argc, argv);

    QCoreApplication application(argc, argv);
    const QString program = QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter");
    if (!QFile::exists(program)) {
        std::fprintf(stderr, "build the program first: %s is missing\n", qPrintable(program));
        return 0;
    }
    Xvfb xvfb;
    if (!xvfb.start()) {
        std::printf("Xvfb is not installed or does not start: apt-get install xvfb\n");
        return 0;
    }
    xcb_connection_t* connection = xcb_connect(xvfb.display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to Xvfb on %s\n", qPrintable(xvfb.display));
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    QTemporaryDir homes;
    const auto environment = [&](int run, const char* who) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = homes.filePath(QStringLiteral("%1-%2").arg(who).arg(run));
        QDir().mkpath(home + QStringLiteral("/Desktop"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        env.insert(QStringLiteral("DISPLAY"), xvfb.display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    };

    std::vector<double> programTimes;
    std::vector<double> minimalTimes;
    std::vector<double> controlsTimes;
    const QString self = QCoreApplication::applicationFilePath();
    // One unmeasured start each fills the file system cache; then the three alternate.
    for (int run = -1; run < Runs; ++run) {
        const double minimal =
            TimeToMapped(connection, self, {QLatin1String(MinimalWindowArgument)},
                         environment(run + 1, "minimal"));
        const double real = TimeToMapped(connection, program, {}, environment(run + 1, "program"));
        const double controls =
            TimeToMapped(connection, self, {QLatin1String(ControlsWindowArgument)},
                         environment(run + 1, "controls"));
        if (minimal < 0 || real < 0 || controls < 0) {
            std::fprintf(stderr, "a window was not mapped within ten seconds\n");
            return 1;
        }
        if (run >= 0) {
            minimalTimes.push_back(minimal);
            programTimes.push_back(real);
            controlsTimes.push_back(controls);
        }
    }
    xcb_disconnect(connection);

    const double programMs = Median(programTimes);
    const double minimalMs = Median(minimalTimes);
    const double controlsMs = Median(controlsTimes);
    const auto line = [minimalMs](const char* what, double ms, const std::vector<double>& times) {
        std::printf("  %-44s %8.2f ms  (min %.2f, max %.2f)  %.2f x\n", what, ms,
                    *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), ms / minimalMs);
    };
    std::printf("Process start to window mapped on Xvfb, median of %d starts each:\n", Runs);
    line("the program, first start", programMs, programTimes);
    line("minimal Qt Widgets window", minimalMs, minimalTimes);
    line("the program's window without its start-up", controlsMs, controlsTimes);
    const double ratio = programMs / minimalMs;
    std::printf("Ratio: %.2f x; target: at most %.2f x: %s\n", ratio, TargetRatio,
                ratio <= TargetRatio ? "met" : "NOT met");
    return 0;
}
