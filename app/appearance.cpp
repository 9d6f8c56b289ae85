#include "app/appearance.h"

#include "app/caption_progress_bar.h"
#include "app/form1.h"
#include "filelist/file_list_view.h"
#include "platform/system/app_error.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
enum class HoverRule { Hand, Default };

// Applies one rule per mouse move over the surface it watches.
class HoverRules : public QObject {
public:
    HoverRules(Form1& form) : QObject(&form), m_form(form) {}

    void watch(QWidget* surface, HoverRule rule) {
        m_rules.insert(surface, rule);
        surface->setMouseTracking(true);
        // Each surface has its own rule; a move it does not use must not reach its container's.
        if (surface != &m_form)
            surface->setAttribute(Qt::WA_NoMousePropagation);
        surface->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto rule = m_rules.constFind(watched);
            if (rule != m_rules.cend()) {
                // A button that cannot be clicked shows the arrow, not the hand.
                if (rule.value() == HoverRule::Hand && static_cast<QWidget*>(watched)->isEnabled())
                    ShowHandCursor(m_form);
                else
                    ShowDefaultCursor(m_form);
            }
        }
        return false;
    }

private:
    Form1& m_form;
    QHash<QObject*, HoverRule> m_rules;
};

// Qt tells a style sheet it cannot parse only on the console, while the sheet is set; this
// catches that warning for as long as it lives and passes every other message on.
class StyleSheetParseWatch {
public:
    StyleSheetParseWatch() {
        s_failed = false;
        s_previous = qInstallMessageHandler(&StyleSheetParseWatch::handle);
    }
    ~StyleSheetParseWatch() { qInstallMessageHandler(s_previous); }
    StyleSheetParseWatch(const StyleSheetParseWatch&) = delete;
    StyleSheetParseWatch& operator=(const StyleSheetParseWatch&) = delete;

    bool failed() const { return s_failed; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("Could not parse stylesheet"))) {
            s_failed = true;
            return;
        }
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_failed = false;
};

void SetPointerUnlessBusy(Form1& form, Form1::Pointer state) {
    // Re-applying an unchanged state would touch every control on every mouse move.
    if (form.mousePointer() != Form1::Pointer::Busy && form.mousePointer() != state)
        form.setMousePointer(state);
}
} // namespace

QString SkinFilePath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/x/o.cjs");
}

void ApplySkin(Form1& form) {
    const QString path = SkinFilePath(form.dataFolder());
    const QFileInfo skin(path);
    if (!skin.isFile() || skin.isHidden())
        return;

    // The text on these surfaces takes the colour made to be read on the button face, so that it
    // stays readable under a dark palette as under a light one.
    const QColor buttonFace = form.palette().color(QPalette::Button);
    const QColor buttonText = form.palette().color(QPalette::ButtonText);
    const QList<QWidget*> recoloured = {&form, form.Frame1, form.Frame3, form.Option1,
                                        form.Option2};
    for (QWidget* surface : recoloured) {
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, buttonFace);
        palette.setColor(QPalette::WindowText, buttonText);
        surface->setPalette(palette);
        surface->setAutoFillBackground(true);
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::PermissionDenied,
                       QStringLiteral("The skin file %1 could not be read, so the window keeps "
                                      "its standard look. Check that the file can be read.")
                           .arg(QDir::toNativeSeparators(path)));
    const QString sheet = QString::fromUtf8(file.readAll());
    bool parsed = true;
    {
        const StyleSheetParseWatch watch;
        form.setStyleSheet(sheet);
        parsed = !watch.failed();
    }
    if (!parsed) {
        form.setStyleSheet(QString());
        throw AppError(ErrorNumber::General,
                       QStringLiteral("The skin file %1 is not a style sheet that can be read, so "
                                      "the window keeps its standard look. Correct or replace "
                                      "the file.")
                           .arg(QDir::toNativeSeparators(path)));
    }
}

void ShowHandCursor(Form1& form) {
    SetPointerUnlessBusy(form, Form1::Pointer::Custom);
}

void ShowDefaultCursor(Form1& form) {
    SetPointerUnlessBusy(form, Form1::Pointer::Default);
}

void InstallHoverRules(Form1& form) {
    auto* rules = new HoverRules(form);
    for (QPushButton* button : {form.PushButton1, form.PushButton2, form.PushButton3,
                                form.PushButton4, form.PushButton8, form.PushButton9})
        rules->watch(button, HoverRule::Hand);
    for (QWidget* surface : std::initializer_list<QWidget*>{&form, form.Frame1, form.Frame3,
                                                            form.Option1, form.Option2, form.Text1})
        rules->watch(surface, HoverRule::Default);
    // The list with everything it is drawn from: entries, header and scroll bars.
    rules->watch(form.ListView1, HoverRule::Default);
    for (QWidget* part : form.ListView1->findChildren<QWidget*>())
        rules->watch(part, HoverRule::Default);
    // The progress bar has no rule: moving onto it keeps the pointer the last surface set.
    form.ProgressBar1->setAttribute(Qt::WA_NoMousePropagation);
}
