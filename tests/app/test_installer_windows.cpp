// The Windows installer as a user runs it, silently, in a Wine prefix of the test's own: for all
// users and for the current user it puts down every file of the program folder, a Start Menu entry
// that starts the installed program, and an entry in the list of installed programs; the installed
// program converts with its own encoder; and the quiet uninstall command of that entry removes
// every file, the Start Menu entry and the list's entry, and leaves the user's settings.
#include "convert/media/avi_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <shlobj.h>
#include <windows.h>

namespace {
const QString Product = QStringLiteral("Reelwright Converter Software");
const QString UninstallKey =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + Product;
// Where the program keeps the user's settings.
const QString SettingsKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Brindleco\\") + Product;

QString KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QString::fromWCharArray(path);
    ::CoTaskMemFree(path);
    return folder;
}

// Where programs installed for the current user go. Wine names no such folder, and the installer
// then takes the place Windows gives it.
QString UserProgramFiles() {
    const QString folder = KnownFolder(FOLDERID_UserProgramFiles);
    return folder.isEmpty() ? KnownFolder(FOLDERID_LocalAppData) + QStringLiteral("\\Programs")
                            : folder;
}

// The program a shell link starts, as the shell reads it.
QString ShortcutTarget(const QString& link) {
    IShellLinkW* shellLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&shellLink))))
        return {};
    QString target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(reinterpret_cast<const wchar_t*>(link.utf16()), STGM_READ)) &&
            SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, 0)))
            target = QString::fromWCharArray(path);
        file->Release();
    }
    shellLink->Release();
    return target;
}

// Runs a command line to its end and to the end of every process it started: the uninstaller
// runs on from a copy of itself, so that it can remove its own file. Answers the command's exit
// code, or -1 when it could not be run.
int RunWithItsProcesses(const QString& commandLine) {
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    HANDLE port = ::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job, port};
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring text = commandLine.toStdWString();
    DWORD exitCode = DWORD(-1);
    if (job && port &&
        ::SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &association,
                                  sizeof(association)) &&
        ::CreateProcessW(nullptr, text.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                         nullptr, &startup, &process)) {
        if (::AssignProcessToJobObject(job, process.hProcess) &&
            ::ResumeThread(process.hThread) != DWORD(-1)) {
            DWORD message = 0;
            ULONG_PTR key = 0;
            LPOVERLAPPED overlapped = nullptr;
            while (::GetQueuedCompletionStatus(port, &message, &key, &overlapped, INFINITE) &&
                   message != JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
            }
            ::GetExitCodeProcess(process.hProcess, &exitCode);
        } else {
            ::TerminateProcess(process.hProcess, 1);
        }
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    if (port)
        ::CloseHandle(port);
    if (job)
        ::CloseHandle(job);
    return int(exitCode);
}

// Every file under folder, by its path inside it.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}
} // namespace

class TestInstallerWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(SUCCEEDED(::CoInitialize(nullptr))); }
    void cleanupTestCase() { ::CoUninitialize(); }

    void installsConvertsAndUninstalls_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("startMenu");
        QTest::newRow("all users")
            << QStringLiteral("/AllUsers") << QStringLiteral("HKEY_LOCAL_MACHINE")
            << KnownFolder(FOLDERID_ProgramFiles) + QLatin1Char('\\') + Product
            << KnownFolder(FOLDERID_CommonPrograms);
        QTest::newRow("current user")
            << QStringLiteral("/CurrentUser") << QStringLiteral("HKEY_CURRENT_USER")
            << UserProgramFiles() + QLatin1Char('\\') + Product << KnownFolder(FOLDERID_Programs);
    }
    void installsConvertsAndUninstalls() {
        QFETCH(QString, mode);
        QFETCH(QString, root);
        QFETCH(QString, folder);
        QFETCH(QString, startMenu);
        QVERIFY(!folder.startsWith(QLatin1Char('\\')) && !startMenu.isEmpty());

        QCOMPARE(QProcess::execute(QStringLiteral(REEL_INSTALLER), {QStringLiteral("/S"), mode}),
                 0);
        QStringList expected = FilesUnder(QStringLiteral(REEL_INSTALLER_STAGE));
        QVERIFY(expected.contains(QStringLiteral("mencoder.exe")));
        QVERIFY(expected.contains(QStringLiteral("ffmpeg.exe")));
        expected.append(QStringLiteral("uninstall.exe"));
        expected.sort();
        QCOMPARE(FilesUnder(folder), expected);

        const QString program = folder + QStringLiteral("\\reelwright-converter.exe");
        const QString link = startMenu + QLatin1Char('\\') + Product + QStringLiteral(".lnk");
        QCOMPARE(ShortcutTarget(link).toLower(), program.toLower());

        QSettings entry(root + UninstallKey, QSettings::NativeFormat);
        QCOMPARE(entry.value(QStringLiteral("DisplayName")).toString(), Product);
        QCOMPARE(entry.value(QStringLiteral("DisplayVersion")).toString(),
                 QStringLiteral(REEL_VERSION_TEXT));
        QCOMPARE(entry.value(QStringLiteral("Publisher")).toString(), QStringLiteral("Brindleco"));
        QCOMPARE(entry.value(QStringLiteral("DisplayIcon")).toString(),
                 program + QStringLiteral(",0"));
        QCOMPARE(entry.value(QStringLiteral("InstallLocation")).toString(), folder);
        // In kilobytes: the program folder with its encoder is some tens of megabytes.
        QVERIFY(entry.value(QStringLiteral("EstimatedSize")).toInt() > 10000);
        const QString uninstaller = folder + QStringLiteral("\\uninstall.exe");
        QCOMPARE(entry.value(QStringLiteral("UninstallString")).toString(),
                 QLatin1Char('"') + uninstaller + QStringLiteral("\" ") + mode);
        const QString quietUninstall =
            entry.value(QStringLiteral("QuietUninstallString")).toString();
        QCOMPARE(quietUninstall, QLatin1Char('"') + uninstaller + QStringLiteral("\" ") + mode +
                                     QStringLiteral(" /S"));

        // The installed program converts with the encoder installed beside it.
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString outFolder = QDir::toNativeSeparators(out.path());
        QProcess convert;
        convert.start(folder + QStringLiteral("\\reelwright-converter.com"),
                      {QStringLiteral("--convert"), QStringLiteral("--output-folder"), outFolder,
                       QDir::toNativeSeparators(
                           QFileInfo(QStringLiteral(REEL_TEST_CLIP)).absoluteFilePath())});
        QVERIFY(convert.waitForFinished(240000));
        QCOMPARE(convert.exitCode(), 0);
        QVERIFY2(CheckFileBytes(outFolder + QStringLiteral("\\clip.avi"), IsWholeAvi),
                 convert.readAllStandardOutput().constData());

        QSettings(SettingsKey, QSettings::NativeFormat)
            .setValue(QStringLiteral("Installer test"), QStringLiteral("kept"));
        QCOMPARE(RunWithItsProcesses(quietUninstall), 0);
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(FilesUnder(folder).join(QLatin1Char(' '))));
        QVERIFY(!QFileInfo::exists(link));
        QVERIFY(!QSettings(root + QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                                                 "Uninstall"),
                           QSettings::NativeFormat)
                     .childGroups()
                     .contains(Product));
        QSettings settings(SettingsKey, QSettings::NativeFormat);
        QCOMPARE(settings.value(QStringLiteral("Installer test")).toString(),
                 QStringLiteral("kept"));
        settings.remove(QStringLiteral("Installer test"));
    }
};

QTEST_GUILESS_MAIN(TestInstallerWindows)
#include "test_installer_windows.moc"
