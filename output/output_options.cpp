/*
 * Writes the save options and the folder text to the settings on every change. Failures go through
 * storeQuietly, so that a broken store does not prompt on each keystroke.
 */
#include "output/output_options.h"

#include "common/command_context.h"
#include "platform/system/app_error.h"
#include "platform/system/prompts.h"
#include "platform/system/settings_store.h"

template <class Write>
void OutputOptionsStore::storeQuietly(const CommandContext& context, Write&& write) {
    try {
        write();
        // A success re-arms the warning, so the next failure is shown again.
        m_failureShown = false;
    } catch (const AppError& error) {
        // Three failing keystrokes in a row show one message; the second and third end here.
        if (m_failureShown)
            return;
        m_failureShown = true;
        context.prompts.showMessage(
            context.shortTitle,
            error.description() +
                QStringLiteral(" Your choice applies for now but will not be remembered."),
            Prompts::Icon::Exclamation);
    }
}

void OutputOptionsStore::storeSaveOptions(const CommandContext& context, bool toFolder,
                                          bool besideSource) {
    storeQuietly(context, [&] {
        // Both options are written together in one call, whichever button was clicked.
        context.settings.write({{SettingKey::Option1, SettingsStore::BoolText(toFolder)},
                                {SettingKey::Option2, SettingsStore::BoolText(besideSource)}});
    });
}

void OutputOptionsStore::storeFolderText(const CommandContext& context, const QString& text) {
    storeQuietly(context, [&] { context.settings.write(SettingKey::Text1, text); });
}
