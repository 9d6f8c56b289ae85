/*
 * Builds the program's fixed-size white window and hands each click to a command function,
 * together with the list model and a CommandContext of prompts, settings and short title. The
 * pointer state decides the cursor of every control: Busy or Custom covers them all, and otherwise
 * each control shows its own cursor from m_ownCursors, or the inherited one when it has none. The
 * busy pointer is driven through BusyHolds, whose callback switches the state between Busy and
 * Default. A conversion batch reads the window through the BatchHost overrides and shows its busy
 * sign through the long-lived m_batchHold. Controls are built, then handlers are connected, then
 * hover rules and screen-reader names are laid on.
 */
#include "app/form1.h"

#include "app/accessibility.h"
#include "app/appearance.h"
#include "app/caption_progress_bar.h"
#include "app/focus_ring_button.h"
#include "app/readable_selection.h"
#include "app/titles.h"
#include "app/twips.h"
#include "convert/batch/window_batch.h"
#include "filelist/add_all_in_folder.h"
#include "filelist/add_files.h"
#include "filelist/drag_cursor.h"
#include "filelist/drop.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "filelist/list_commands.h"
#include "filelist/sample_files.h"
#include "output/browse_output_folder.h"
#include "output/output_options.h"
#include "platform/desktop/session.h"
#include "platform/system/prompts.h"
#include "platform/system/settings_store.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {
// Sets the object name, by which other code finds the control, and the geometry, then returns the
// control with its own type so the member needs no cast.
template <class Control> Control* Place(Control* control, const char* name, QRect twips) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(twips);
    return control;
}

// Every button is a FocusRingButton, so the focus ring shows whatever the skin does to the
// button's colours.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect twips) {
    auto* button = Place(new FocusRingButton(caption, parent), name, twips);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSizeF(11.25);
    button->setFont(font);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}
} // namespace

Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_fileList(new FileListModel(this)),
      m_busyHolds(
          [this](bool shown) { setMousePointer(shown ? Pointer::Busy : Pointer::Default); }) {
    setObjectName(QStringLiteral("Form1"));
    // A title bar with system menu, minimize and close buttons but no maximize button, to match
    // the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    setFont(font);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // Text on the fixed white stays black, whatever the palette's own text colour.
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(WithReadableSelection(white));
    setAutoFillBackground(true);
    setFixedSize(TwipsToPixels(8040), TwipsToPixels(6690));
    // Handlers are connected after every control exists. Hover rules and screen-reader names come
    // last, so every control they reach is already built.
    buildControls();
    connectHandlers();
    InstallHoverRules(*this);
    DescribeForScreenReaders(*this);
}

Form1::~Form1() = default;

void Form1::buildControls() {
    ListView1 = Place(new FileListView(this), "ListView1", TwipsRect(120, 120, 7800, 2535));
    ListView1->setFileList(m_fileList);
    PushButton1 = Button(this, "PushButton1", QStringLiteral("Add MP4 File(s)"),
                         TwipsRect(120, 2750, 3840, 405));
    PushButton3 = Button(this, "PushButton3", QStringLiteral("Add All MP4 File(s) In Folder"),
                         TwipsRect(4080, 2750, 3840, 405));
    PushButton8 =
        Button(this, "PushButton8", QStringLiteral("Clear List"), TwipsRect(120, 3260, 3840, 405));
    PushButton9 = Button(this, "PushButton9", QStringLiteral("Load Sample/Example Files"),
                         TwipsRect(4080, 3260, 3840, 405));
    Frame1 = Place(new QGroupBox(QStringLiteral("Save Option"), this), "Frame1",
                   TwipsRect(120, 3710, 7800, 1815));
    Option1 = Place(new QRadioButton(QStringLiteral("Save results to this folder:"), Frame1),
                    "Option1", TwipsRect(240, 300, 3615, 255));
    // Checked before connectHandlers runs, so building the window does not fire the toggled
    // handler and stores nothing.
    Option1->setChecked(true);
    // Frame3, and the folder box and button inside it, are placed relative to Frame1, which
    // Option1_Click enables and disables as one.
    Frame3 = Place(new QGroupBox(Frame1), "Frame3", TwipsRect(480, 510, 6840, 810));
    Text1 = Place(new QLineEdit(Frame3), "Text1", TwipsRect(240, 300, 5670, 345));
    PushButton4 =
        Button(Frame3, "PushButton4", QStringLiteral("..."), TwipsRect(6000, 300, 600, 345));
    Option2 =
        Place(new QRadioButton(QStringLiteral("Save results in folder of original file"), Frame1),
              "Option2", TwipsRect(240, 1410, 3615, 255));
    PushButton2 = Button(this, "PushButton2", QStringLiteral("Start Converting"),
                         TwipsRect(120, 5640, 7800, 405));
    ProgressBar1 =
        Place(new CaptionProgressBar(this), "ProgressBar1", TwipsRect(120, 6160, 7800, 405));

    // Tab goes as the eye reads the window: row by row, left to right.
    const QList<QWidget*> tabOrder = {ListView1, PushButton1, PushButton3, PushButton8, PushButton9,
                                      Frame1,    Option1,     Frame3,      Text1,       PushButton4,
                                      Option2,   PushButton2, ProgressBar1};
    // Each call chains one control to the next, so the order given above becomes the whole Tab
    // cycle.
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    // Registered as Text1's own cursor because applyPointer unsets the cursor on any control
    // without one; otherwise the line edit would lose its I-beam.
    setOwnCursor(Text1, QCursor(Qt::IBeamCursor));
}

void Form1::connectHandlers() {
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    // Selecting an option, by the user or by the program, runs its click handler.
    connect(Option1, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option2_Click();
    });
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(ListView1, &FileListView::removeRequested, this, &Form1::removeSelectedEntry);
    connect(ListView1, &FileListView::filesDropped, this,
            [this](const QMimeData* mime) { DropOnList(*m_fileList, prompts(), mime); });
    // Both the drag cursor and the arrow are set as the viewport's own cursor, so a Busy or Custom
    // state still covers them and the viewport's cursor comes back once the state returns to
    // Default.
    connect(ListView1, &FileListView::moveArmed, this,
            [this] { setOwnCursor(ListView1->viewport(), DragCursor(dataFolder())); });
    connect(ListView1, &FileListView::moveEnded, this,
            [this] { setOwnCursor(ListView1->viewport(), QCursor(Qt::ArrowCursor)); });
    connect(ListView1, &FileListView::pointerMoved, this, [this] { ShowDefaultCursor(*this); });
}

void Form1::PushButton1_Click() {
    AddFilesCommand(*m_fileList, commands());
}

void Form1::PushButton2_Click() {
    // The session lives only for this call; the two lambdas let it check whether this window is
    // active and draw the user's attention to it.
    BatchSession session(
        *this, *m_services.desktopSession, [this] { return isActiveWindow(); },
        [this] { m_services.askForAttention(this); });
    RunConversionBatch({session, prompts(), programFolder(), IsConverting});
}

void Form1::PushButton3_Click() {
    // A hold for each run: this one may run inside a batch's wait or inside another scan.
    BusyHolds::Hold scan(m_busyHolds);
    AddAllInFolderCommand(*m_fileList, scan, commands());
}

void Form1::PushButton4_Click() {
    // Goes through SetOutputFolderText, so the chosen folder is stored even when the box already
    // shows it.
    BrowseOutputFolder(commands(), [this](const QString& text) { SetOutputFolderText(text); });
}

void Form1::PushButton8_Click() {
    ClearListCommand(*m_fileList, *this, prompts());
}

void Form1::PushButton9_Click() {
    LoadSampleFilesCommand(*m_fileList, commands(), dataFolder(), m_services.openUrl);
}

void Form1::Option1_Click() {
    // Both options' states are stored together, and the folder box is usable only while "Save
    // results to this folder" is selected.
    m_outputOptions.storeSaveOptions(commands(), Option1->isChecked(), Option2->isChecked());
    Frame3->setEnabled(Option1->isChecked());
}

void Form1::Option2_Click() {
    // Option2 shares the handler, because a change of either option stores the same pair of
    // states.
    Option1_Click();
}

void Form1::Text1_Change() {
    m_outputOptions.storeFolderText(commands(), Text1->text());
}

void Form1::SetOutputFolderText(const QString& text) {
    // The box signals only a change, yet the store may hold something else by now.
    if (Text1->text() == text)
        Text1_Change();
    else
        Text1->setText(text);
}

void Form1::removeSelectedEntry() {
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    // The row handed on counts from 1, with 0 meaning nothing is selected; for example, a
    // selection whose first row is row 2 gives 3.
    RemoveSelectedEntry(*m_fileList, *this, selected.isEmpty() ? 0 : selected.first().row() + 1);
}

CommandContext Form1::commands() {
    return {prompts(), settings(), shortTitle()};
}

void Form1::SetShortTitle() {
    m_shortTitle = ShortTitleOf(ProductTitle);
}

void Form1::setMousePointer(Pointer state) {
    m_pointer = state;
    applyPointer();
}

void Form1::setCustomMouseIcon(const QCursor& cursor) {
    m_customIcon = cursor;
    applyPointer();
}

void Form1::setOwnCursor(QWidget* surface, const QCursor& cursor) {
    m_ownCursors.insert(surface, cursor);
    applyPointer();
}

void Form1::applyPointer() {
    // findChildren reaches controls nested in the frames too, and the window is added in front so
    // it gets the same cursor.
    QList<QWidget*> surfaces = findChildren<QWidget*>();
    surfaces.prepend(this);
    for (QWidget* surface : surfaces) {
        // Busy comes first, then Custom, then a control's own cursor; with none of these the
        // control falls back to the inherited cursor.
        if (m_pointer == Pointer::Busy) {
            surface->setCursor(Qt::WaitCursor);
        } else if (m_pointer == Pointer::Custom) {
            surface->setCursor(m_customIcon);
        } else if (const auto own = m_ownCursors.constFind(surface); own != m_ownCursors.cend()) {
            surface->setCursor(own.value());
        } else {
            surface->unsetCursor();
        }
    }
}

const QStringList& Form1::listedFiles() const {
    return m_fileList->entries();
}

quint64 Form1::listRevision() const {
    return m_fileList->revision();
}

OutputChoice Form1::outputChoice() const {
    return {Option1->isChecked(), Option2->isChecked(), Text1->text()};
}

bool Form1::isBusy() const {
    // Follows the pointer state, so anything that sets Busy, and not only a batch, makes the
    // window count as busy.
    return m_pointer == Pointer::Busy;
}

void Form1::showBusy(bool busy) {
    // Goes through the batch's own hold, so the batch's busy sign is combined with the holds taken
    // by other commands, such as a folder scan.
    m_batchHold.showBusy(busy);
}

ProgressSink& Form1::progress() {
    return *ProgressBar1;
}

void Form1::tell(const QString& text) {
    prompts().showMessage(shortTitle(), text, Prompts::Icon::None);
}

void Form1::showCentred() {
    // The frame, title bar included, is centred on the screen's available area; when there is no
    // screen the window is shown where it is.
    const QScreen* screen = this->screen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void Form1::closeEvent(QCloseEvent* event) {
    // Nothing is asked and nothing is written: every setting was stored when it changed, and a
    // running encoder is left to finish by itself. The system may suspend again.
    event->accept();
    // When endProcess is empty, only the window closes.
    m_services.desktopSession->allowSleep();
    if (m_services.endProcess)
        m_services.endProcess();
}

#include "moc_form1.cpp"
