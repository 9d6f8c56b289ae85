#pragma once

#include <QString>

class Form1;

// The skin file among the program's data files: a Qt style sheet.
QString SkinFilePath(const QString& dataFolder);
// When the skin file is there: recolours the window, its frames and its option buttons to the
// button colour, their text to the button text colour, and applies the skin to the window. Without
// it the window stays plain white. Throws AppError when the file is there but cannot be read or
// parsed; the recolouring stays.
void ApplySkin(Form1& form);

// The hover rules. Over a push button the window shows its custom pointer, over the other
// surfaces the default one; neither replaces the busy pointer.
void ShowHandCursor(Form1& form);
void ShowDefaultCursor(Form1& form);
// Runs the hover rules on every mouse move over the window's surfaces.
void InstallHoverRules(Form1& form);
