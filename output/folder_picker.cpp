/*
 * Hands the folder choice on to the prompts.
 */
#include "output/folder_picker.h"

#include "platform/prompts.h"

QString BrowseForFolder(Prompts& prompts, const QString& prompt, const QString& initialFolder) {
    return prompts.chooseFolder(prompt, initialFolder);
}
