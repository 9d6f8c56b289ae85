/*
 * Makes the window readable to screen readers. A factory, installed once per process, reports the
 * main form as a window, and each call names four controls whose own text says little.
 */
#include "app/accessibility.h"

#include "app/caption_progress_bar.h"
#include "app/form1.h"
#include "filelist/file_list_view.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A plain top-level widget reads as a filler to a screen reader; the window is a frame.
QAccessibleInterface* WindowAsFrame(const QString& className, QObject* object) {
    if (className == QLatin1String(Form1::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

void DescribeForScreenReaders(Form1& form) {
    // The function-local static runs the installation only on the first call, so describing a
    // second form does not register the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(&WindowAsFrame);
        return true;
    }();
    Q_UNUSED(installed);
    form.ListView1->setAccessibleName(QStringLiteral("Files to convert"));
    form.Text1->setAccessibleName(QStringLiteral("Output folder"));
    form.PushButton4->setAccessibleName(QStringLiteral("Choose output folder"));
    form.ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
}
