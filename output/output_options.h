#pragma once

class Form1;
class QRadioButton;
class QString;

// Either option's click: stores both options and enables the folder group with Option1 only.
void SaveOptionClick(Form1& form);
// Any change of the folder text: stores it.
void OutputFolderTextChanged(Form1& form);
// Puts the text into the folder box and stores it, also when the box already held that text.
void SetOutputFolderText(Form1& form, const QString& text);
// Selects or clears an option button. Clearing works also for the selected button of its group,
// which a click never does; selecting one clears the other.
void SetOptionValue(QRadioButton* option, bool selected);
