#include "output/output_options.h"

#include "app/form1.h"
#include "app/settings.h"
#include "platform/app_error.h"
#include "platform/prompts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// These handlers have no error report of their own and run on every keystroke: a store that
// cannot be written is told once, and again only after a write has succeeded in between.
template <class Write> void StoreQuietly(Form1& form, Write&& write) {
    try {
        write();
        form.settingsWriteFailureShown = false;
    } catch (const AppError& error) {
        if (form.settingsWriteFailureShown)
            return;
        form.settingsWriteFailureShown = true;
        form.prompts().showMessage(
            form.shortTitle(),
            error.description() +
                QStringLiteral(" Your choice applies for now but will not be remembered."),
            Prompts::Icon::Exclamation);
    }
}
} // namespace

void SaveOptionClick(Form1& form) {
    StoreQuietly(form, [&] {
        form.settings().writeBool(SettingKey::Option1, form.Option1->isChecked());
        form.settings().writeBool(SettingKey::Option2, form.Option2->isChecked());
    });
    form.Frame3->setEnabled(form.Option1->isChecked());
}

void OutputFolderTextChanged(Form1& form) {
    StoreQuietly(form, [&] { form.settings().write(SettingKey::Text1, form.Text1->text()); });
}

void SetOutputFolderText(Form1& form, const QString& text) {
    // The box signals only a change, yet the store may hold something else by now.
    if (form.Text1->text() == text)
        form.Text1_Change();
    else
        form.Text1->setText(text);
}

void SetOptionValue(QRadioButton* option, bool selected) {
    if (selected) {
        option->setChecked(true);
        return;
    }
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}
