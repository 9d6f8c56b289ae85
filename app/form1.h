#pragma once

#include "app/batch_session.h"
#include "app/busy_holds.h"
#include "app/desktop_services.h"
#include "common/command_context.h"
#include "convert/batch/batch_host.h"
#include "output/output_options.h"
#include "platform/system/data_folder.h"

#include <QCursor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class CaptionProgressBar;
class FileListModel;
class FileListView;
class Prompts;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;

// What the main window needs from outside: the dialogs, the settings store and the program
// folder. Tests pass scripted dialogs, a throw-away store and a temporary folder.
struct Form1Services {
    Prompts& prompts;
    SettingsStore& settings;
    QString programFolder;
    // Ends the process when the window is closed.
    std::function<void()> endProcess;
    // The draw of the occasional home-page visit at start-up.
    std::function<int()> drawOneToHundred = DrawOneToHundred;
    // Opens the home page and the samples folder.
    std::function<void(const QUrl&)> openUrl = OpenWithDesktop;
    // The desktop folder, the first suggestion for the output folder.
    std::function<QString()> desktopFolder = DesktopFolderLocation;
    // Kept from suspending while a batch converts, and told of a batch's end that the user,
    // being in another window, would not see.
    std::shared_ptr<DesktopSession> desktopSession = UserDesktopSession();
    // Draws the user's attention to the window.
    std::function<void(QWidget*)> askForAttention = AskForAttention;
};

// The program's one window. Controls carry their given names, as members and as object names;
// the members are the window's own, and others find a control by its object name.
class Form1 : public QWidget, public BatchHost {
    Q_OBJECT
public:
    // Window pointer states, numbered as the pointer styles they stand for.
    enum class Pointer { Default = 0, Busy = 11, Custom = 99 };
    Q_ENUM(Pointer)

    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    Form1Services& services() { return m_services; }
    Prompts& prompts() { return m_services.prompts; }
    SettingsStore& settings() { return m_services.settings; }
    const QString& programFolder() const { return m_services.programFolder; }
    // Where the samples, cursors and skin are: beside the program, or installed under share/.
    QString dataFolder() const { return DataFolder(programFolder()); }
    FileListModel& fileList() { return *m_fileList; }

    // The caption of message boxes that are given none of their own.
    const QString& shortTitle() const { return m_shortTitle; }
    void SetShortTitle();

    // The window-wide pointer state; while it is not 0 it shows on every control.
    Pointer mousePointer() const { return m_pointer; }
    void setMousePointer(Pointer state);
    void setCustomMouseIcon(const QCursor& cursor);
    // A control's own pointer, shown while the window's state is 0.
    void setOwnCursor(QWidget* surface, const QCursor& cursor);

    // The start-up sequence; runs once, before the window is first shown.
    void Form_Load();

    // Event handlers, named after the control and the event.
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton8_Click();
    void PushButton9_Click();
    void Option1_Click();
    void Option2_Click();
    void Text1_Change();

    // True while a conversion batch runs.
    bool isConverting() const { return IsConverting; }

    // Centres the window on its screen and shows it.
    void showCentred();

    // What a conversion batch reads and drives: the list, the save controls, the pointer, the
    // bar and the message boxes. The busy sign shown through the window is the batch's hold.
    const QStringList& listedFiles() const override;
    quint64 listRevision() const override;
    OutputChoice outputChoice() const override;
    bool isBusy() const override;
    void showBusy(bool busy) override;
    // Every other command that shows the busy sign takes a hold of its own here.
    BusyHolds& busyHolds() { return m_busyHolds; }
    ProgressSink& progress() override;
    void tell(const QString& text) override;

    // What the commands work with: the dialogs, the caption of their messages, the store.
    CommandContext commands();
    // Puts the text into the folder box and stores it, also when the box already held it.
    void SetOutputFolderText(const QString& text);

    // The skin, the hover rules and the names a screen reader speaks are laid on the controls
    // from their own files.
    friend void ApplySkin(Form1& form);
    friend void InstallHoverRules(Form1& form);
    friend void DescribeForScreenReaders(Form1& form);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FileListView* ListView1;
    QPushButton* PushButton1;
    QPushButton* PushButton3;
    QPushButton* PushButton8;
    QPushButton* PushButton9;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QGroupBox* Frame3;
    QLineEdit* Text1;
    QPushButton* PushButton4;
    QRadioButton* Option2;
    QPushButton* PushButton2;
    CaptionProgressBar* ProgressBar1;

    // True while a conversion batch runs; keeps a second batch from starting inside it.
    bool IsConverting = false;

    void buildControls();
    void connectHandlers();
    void applyPointer();
    void removeSelectedEntry();

    Form1Services m_services;
    FileListModel* m_fileList;
    QString m_shortTitle;
    Pointer m_pointer = Pointer::Default;
    OutputOptionsStore m_outputOptions;
    QCursor m_customIcon{Qt::ArrowCursor};
    QHash<QWidget*, QCursor> m_ownCursors;
    BusyHolds m_busyHolds;
    BusyHolds::Hold m_batchHold{m_busyHolds};
};
